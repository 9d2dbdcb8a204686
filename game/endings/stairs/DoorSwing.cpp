// Opening the door leaf.
#include "game/endings/stairs/DoorSwing.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/data/Reflection.h"

namespace game {

// Each frame an open fraction moves towards 1 while the controller is in "Open" and back towards 0
// otherwise, and the eased fraction sets the hinge's angle about y.
void DoorSwing::Awake() {
    if (!anim) anim = engine::Ref<engine::Animator>(gameObject().GetComponent<engine::Animator>());
}

void DoorSwing::Update() {
    const engine::Animator* controller = anim.get();
    engine::GameObject* hinge = leaf.get();
    if (!controller || !hinge) return;
    const bool open = controller->IsInState("Open");
    // A zero or negative openSeconds gives a full step, so the door snaps within one frame.
    const float step = openSeconds > 0.0f ? engine::Time::deltaTime() / openSeconds : 1.0f;
    opened_ = std::clamp(opened_ + (open ? step : -step), 0.0f, 1.0f);
    // Smoothstep, so that the leaf starts and stops gently.
    const float eased = opened_ * opened_ * (3.0f - 2.0f * opened_);
    // With the default angle, a fraction of 0.25 eases to 0.15625, about -15.6 degrees.
    hinge->transform().SetLocalEulerAngles(glm::vec3(0.0f, openAngle * eased, 0.0f));
}

void DoorSwing::Reflect(engine::TypeBuilder<DoorSwing>& t) {
    t.Field("anim", &DoorSwing::anim)
        .Field("leaf", &DoorSwing::leaf)
        .Field("openAngle", &DoorSwing::openAngle)
        .Field("openSeconds", &DoorSwing::openSeconds);
}

}  // namespace game
