// A short ending for scene events to start: the mother walks a fixed path to the groom in 5 s,
// stands for 1 s, and then, by the meter's fill when the ending started, either gets a peck
// with hearts (above half: the level completes, leaving 5 s later) or is shooed off with a kick
// (half or less: the level fails at the ending 5 s after the kick starts). Nothing in the level
// flow starts it.
#pragma once

#include <functional>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/runner/ExtraPath.h"

namespace engine {
template <class C>
class TypeBuilder;
}

namespace game {

class KissEnding : public engine::Component {
public:
    /// Seconds of the walk along the whole path; then of standing before the decision.
    static constexpr float kWalkSeconds = 5.0f;
    static constexpr float kPauseSeconds = 1.0f;
    /// A fill above this at the start is kissed; this or less is kicked.
    static constexpr float kKissFill = 0.5f;
    /// Seconds from the kiss to leaving the scene; from the kick to failing.
    static constexpr float kCompleteDelay = 5.0f;
    static constexpr float kFailDelay = 5.0f;
    /// Seconds from the groom's kick to the mother's reaction.
    static constexpr float kHitDelay = 0.4f;

    engine::Ref<engine::Animator> Groom;
    /// The mother's walk; its SmoothPoints are the world positions she passes.
    engine::Ref<ExtraPath> path;
    /// Shown at the kiss.
    engine::Ref<engine::GameObject> rotationalCamera;

    /// The meter's fill taken when the ending starts; the decision uses only this.
    float imgFill = 0.0f;

    /// Starts the ending; a second call starts it again.
    void StartEnding();

    static void Reflect(engine::TypeBuilder<KissEnding>& t);

private:
    void MakeDecision();
    void DoKiss();
    void DoKick();
    void Delay(float time, std::function<void()> action);
};

}  // namespace game
