// The pressing machine of a crush gate: its handle comes down once, along a press profile, each
// time a muddy gem is crushed under it, with a puff and a thud at the bottom of the stroke.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/tween/Curve.h"

namespace engine {
template <class C>
class TypeBuilder;
}

namespace game {

class Crusher : public engine::Component {
public:
    /// Press speed: progress per second, so a press lasts 1/8 s.
    static constexpr float kPressRate = 8.0f;

    /// The part that presses down.
    engine::Ref<engine::GameObject> Handle;
    /// The handle's local position when fully down.
    glm::vec3 DownPos{0.0f};
    /// Offset from the handle's world position at which the press puffs.
    glm::vec3 particlePosition{0.0f};
    /// Press profile over 0..1: 0 at rest, 1 fully down.
    engine::Curve behavior;

    /// The handle's rest local position, taken when it first runs.
    glm::vec3 initPos{0.0f};
    /// Idle: a press may start.
    bool flag = true;
    /// Press progress, 0..1.
    float t = 0.0f;
    /// The puff of this press is still to come.
    bool check = true;

    /// Presses once; ignored while a press runs.
    void StartMoving();

    void Start() override;
    void OnDisable() override;

    static void Reflect(engine::TypeBuilder<Crusher>& b);

private:
    engine::Routine Press();
};

}  // namespace game
