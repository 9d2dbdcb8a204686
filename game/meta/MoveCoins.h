// One coin icon of the fly-out: it pops in, pauses, flies to its target along a progress curve,
// shrinks away and hides itself, which hands it back to its generator's pool.
//
// The flight is timed in frames: 0.1 s pop-in, `Delay`, 1/`speed` s of flight, 0.5 s shrink.
#pragma once

#include <optional>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/tween/Curve.h"

namespace engine {
template <class C>
class TypeBuilder;
class RectNode;
}  // namespace engine

namespace game {

class MoveCoins : public engine::Component {
public:
    /// Flight speed: the flight lasts 1/speed seconds. 10 by default.
    float speed = 10.0f;
    /// Where the coin flies; set by the generator. Without one the coin stays where it popped in.
    engine::Ref<engine::GameObject> target;
    /// The target is a world-space object, seen through the level controller's MainCamera;
    /// otherwise it is a UI node. False by default.
    bool IsWordPosition = false;
    /// Seconds between popping in and flying. 0 by default.
    float Delay = 0.0f;
    /// Flight time fraction 0..1 to the interpolation factor, used unclamped (it may overshoot).
    /// A straight line by default.
    engine::Curve behavior = engine::Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    /// The icon's own node; this object's RectNode when unset.
    engine::Ref<engine::RectNode> RT;

    /// Puts the icon at anchored position `pos` (x, y; z is ignored) at full scale and starts the
    /// flight, ending one that was under way.
    void Move(glm::vec3 pos);
    /// A flight is under way. A coin whose object was hidden with its parent mid-flight has lost
    /// its flight (routines end on deactivation) and reads false while it is still shown.
    bool flying() const { return flight_ != 0; }

    void OnDisable() override { flight_ = 0; }

    static void Reflect(engine::TypeBuilder<MoveCoins>& t);

private:
    engine::Routine Flight();
    engine::RectNode* Node() const;
    std::optional<glm::vec2> TargetScreenPoint() const;

    engine::RoutineId flight_ = 0;
};

}  // namespace game
