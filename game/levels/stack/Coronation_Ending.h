// The end of a crown level. Past the finish line the run goes on into the kill zone, which
// takes the crown line apart; when no crown is left the runner stops, the crown she carries
// shrinks and flies onto the princess's head, turns upright, and the princess judges it: a bad
// cloth or a bad sign and she rejects it (the level fails), anything else and she dances (the
// level is won). Only the carried crown is judged.
//
// Timeline from StartEnding: a 2 s flight (the shrink takes the first second), a 1 s turn,
// then the verdict.
#pragma once

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
template <class C>
class TypeBuilder;
}

namespace game {

class Coronation_Ending : public engine::Component {
public:
    /// Seconds of the crown's flight to her head, of its shrink, and of its turn upright.
    static constexpr float kFlight = 2.0f;
    static constexpr float kShrink = 1.0f;
    static constexpr float kTurn = 1.0f;
    /// Local scale the crown shrinks to on its way.
    static constexpr float kCrownScale = 0.2f;
    /// Seconds between the win and leaving the level.
    static constexpr float kLeaveDelay = 5.0f;

    /// The princess; she takes the triggers "Reject" and "BootyDance".
    engine::Ref<engine::Animator> Princess;
    /// Alternative backdrops; one, drawn at random, is shown when the ending first runs.
    std::vector<engine::Ref<engine::GameObject>> castles;
    /// Where the crown sits on her head.
    engine::Ref<engine::GameObject> CrownPoint;
    /// The ending camera, shown when the ending starts.
    engine::Ref<engine::GameObject> cam;

    /// Shows one backdrop, drawn at random.
    void Setup();
    /// The line is gone: the runner stops and the crown flies to the princess. Runs once.
    void StartEnding();

    void Start() override;

    static void Reflect(engine::TypeBuilder<Coronation_Ending>& t);

private:
    void MoveCrownToPrincess();
    void MakeDecision();

    bool started_ = false;
};

}  // namespace game
