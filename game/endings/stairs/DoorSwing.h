// The door the pair walks through: its leaf turns open on its hinge once the door's animation
// controller enters the "Open" state, and stays closed before.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
template <class C>
class TypeBuilder;
}

namespace game {

class DoorSwing : public engine::Component {
public:
    /// The door's controller; this object's own when left empty.
    engine::Ref<engine::Animator> anim;
    /// The hinge turned about y.
    engine::Ref<engine::GameObject> leaf;
    /// Degrees of the open door. -100 by default.
    float openAngle = -100.0f;
    /// Seconds from closed to open. 1 by default.
    float openSeconds = 1.0f;

    void Awake() override;
    void Update() override;

    static void Reflect(engine::TypeBuilder<DoorSwing>& t);

private:
    float opened_ = 0.0f;  // 0 closed … 1 open
};

}  // namespace game
