// Walking the idle market with the joystick.
#include "game/idle/ThirdPersonMovement.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Animator.h"
#include "engine/data/Reflection.h"
#include "engine/physics/Rigidbody.h"
#include "game/idle/Joystick.h"

namespace game {
namespace {

// Rotation whose forward (+z) points along `direction` (not zero, in the ground plane).
glm::quat LookRotation(const glm::vec3& direction) {
    const glm::vec3 f = glm::normalize(direction);
    // The columns are right, up and forward, with right as the cross product of up and forward.
    // For direction (1, 0, 0) right becomes (0, 0, -1). A vertical direction would make that
    // product zero and leave nothing to normalize.
    return glm::quat_cast(glm::mat3(glm::normalize(glm::cross(glm::vec3(0, 1, 0), f)), glm::vec3(0, 1, 0), f));
}

}  // namespace

void ThirdPersonMovement::Setup() { CanWalk = true; }

void ThirdPersonMovement::Start() {
    if (!rBody) rBody = gameObject().GetComponent<engine::Rigidbody>();
    Setup();
}

// Clamping never changes the answer, since it only shortens a stick longer than 1; any tilt above
// zero counts as moving.
bool ThirdPersonMovement::IsMoving() const {
    glm::vec2 stick(h, v);
    const float length = glm::length(stick);
    if (length > 1.0f) stick /= length;
    return glm::length(stick) > 0.0f;
}

void ThirdPersonMovement::FixCamera() {
    engine::GameObject* rig = playerCamera.get();
    if (!rig) return;
    const glm::vec3 own = transform().position();
    if (!lerp) {
        rig->transform().SetPosition(own + offset);
        return;
    }
    glm::vec3 facing = transform().forward();
    // Normalizing a zero vector would give invalid numbers, so a missing facing simply drops the
    // look-ahead.
    facing = glm::length(facing) > 0.0f ? glm::normalize(facing) : glm::vec3(0.0f);
    const glm::vec3 aim = own + offset + facing * LerpingDistance;
    const glm::vec3 from = rig->transform().position();
    // The share is per frame, not per second: at 0.03 a gap of 2 units closes by 0.06 in one
    // frame. The clamp stops the rig from overshooting its aim or moving away from it.
    rig->transform().SetPosition(from + (aim - from) * std::clamp(CamFollowSpeed, 0.0f, 1.0f));
}

void ThirdPersonMovement::Update() {
    if (!CanWalk) return;
    // A missing stick leaves this frame's axes as they were.
    const Joystick* stick = joystick.get();
    if (stick) {
        h = stick->Horizontal();
        v = stick->Vertical();
    }
    engine::Animator* animator = anim.get();
    if (animator) animator->SetBool("IsMoving", IsMoving());

    FixCamera();

    const glm::vec3 target(h, 0.0f, v);
    const glm::quat current = transform().rotation();
    glm::quat wanted = current;
    // With smoothing 1 the turn covers 1/40 of the remaining angle, so a 90 degree change begins
    // with 2.25 degrees. The length check keeps a zero vector out of LookRotation.
    if (glm::length(target) > 0.0f) wanted = glm::slerp(current, LookRotation(target), turnSmoothing / 40.0f);

    // Uses the facing from before this frame's turn, so the character walks in a curve towards the
    // stick instead of sliding sideways. Half tilt at move speed 4 gives 2 units per second.
    speed = transform().forward() * glm::length(target) * moveSpeed;
    if (engine::Rigidbody* body = rBody.get()) body->SetVelocity(speed);

    if (IsMoving()) {
        transform().SetRotation(glm::normalize(wanted));
        // Playback follows the tilt, so a gentle push gives a slow walk.
        if (animator) animator->speed = stick ? glm::length(stick->Direction()) : glm::length(glm::vec2(h, v));
    } else if (animator) {
        // Without this reset the standing animation would keep the last walking speed.
        animator->speed = 1.0f;
    }
}

void ThirdPersonMovement::Reflect(engine::TypeBuilder<ThirdPersonMovement>& t) {
    t.Field("playerCamera", &ThirdPersonMovement::playerCamera)
        .Field("joystick", &ThirdPersonMovement::joystick)
        .Field("turnSmoothing", &ThirdPersonMovement::turnSmoothing)
        .Field("moveSpeed", &ThirdPersonMovement::moveSpeed)
        .Field("CanWalk", &ThirdPersonMovement::CanWalk)
        .Field("h", &ThirdPersonMovement::h)
        .Field("v", &ThirdPersonMovement::v)
        .Field("speed", &ThirdPersonMovement::speed)
        .Field("rBody", &ThirdPersonMovement::rBody)
        .Field("anim", &ThirdPersonMovement::anim)
        .Field("offset", &ThirdPersonMovement::offset)
        .Field("lerp", &ThirdPersonMovement::lerp)
        .Field("LerpingDistance", &ThirdPersonMovement::LerpingDistance)
        .Field("CamFollowSpeed", &ThirdPersonMovement::CamFollowSpeed)
        .Method("Setup", &ThirdPersonMovement::Setup)
        .Method("FixCamera", &ThirdPersonMovement::FixCamera);
}

}  // namespace game
