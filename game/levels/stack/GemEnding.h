// The end of a gem level: the line freezes where it stands, the camera turns to the gem the
// mother carries, and one by one, from the front of the line back, the gems fly into the seats
// of a large crown, the carried gem last into its centre. Confetti and sparkles, the crown's own
// animation, and the level is won. It never fails: every gem that reached the finish is seated,
// whatever its state.
//
// Timeline from StartEnding: 1 s wait, the gems leave 0.01 s apart, each flight takes 2 s, and
// the completion comes when the carried gem has landed.
#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/core/LevelParts.h"
#include "game/levels/stack/TweenAnimation.h"

namespace engine {
template <class C>
class TypeBuilder;
}

namespace game {

class GemEnding : public GemEndingBase {
public:
    /// Seconds between the finish line and the first flight.
    static constexpr float kWait = 1.0f;
    /// Seconds of each gem's flight into its seat.
    static constexpr float kFlight = 2.0f;
    /// Seconds between two gems leaving.
    static constexpr float kGap = 0.01f;
    /// Local scale of a seated gem, and of the carried gem in the centre.
    static constexpr float kSeatScale = 0.16f;
    static constexpr float kCentreScale = 0.3f;
    /// Seconds between the completion and leaving the level.
    static constexpr float kLeaveDelay = 5.0f;

    /// Alternative backdrops; one, drawn at random, is shown when the ending first runs.
    std::vector<engine::Ref<engine::GameObject>> Castles;
    /// The crown's seats: gem i of the line goes to seat i.
    std::vector<engine::Ref<engine::GameObject>> CrownPoints;
    /// The centre seat, for the carried gem.
    engine::Ref<engine::GameObject> CrownMainPoint;
    /// Shown at the end.
    engine::Ref<engine::GameObject> Sparkle;
    engine::Ref<engine::GameObject> Confetti;
    /// The crown's authored animation, enabled at the end.
    engine::Ref<TweenAnimation> CrownAnim;

    /// Shows one backdrop, drawn at random.
    void Setup();
    /// The finish line was crossed (the level controller has held the runner): the line
    /// freezes and the seating begins. Runs once.
    void StartEnding() override;

    void Start() override;

    static void Reflect(engine::TypeBuilder<GemEnding>& t);

private:
    engine::Routine MoveGemsToCrown();
    void Finish();

    bool started_ = false;
};

}  // namespace game
