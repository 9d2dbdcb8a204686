// The idle market's walk: the joystick turns into a rigid-body velocity along the character's
// facing and a smoothed turn towards the stick, drives the walk animation and carries the camera
// rig along. The stick's right is world +x and its up world +z, whatever the camera's heading.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
template <class C>
class TypeBuilder;
class Animator;
class Rigidbody;
}  // namespace engine

namespace game {

class Joystick;

class ThirdPersonMovement : public engine::Component {
public:
    /// The camera rig that follows.
    engine::Ref<engine::GameObject> playerCamera;
    /// Source of the stick input.
    engine::Ref<Joystick> joystick;
    /// Each frame the facing turns turnSmoothing / 40 of the way to the stick. 1 by default.
    float turnSmoothing = 1.0f;
    /// Units per second at full stick. 4 by default.
    float moveSpeed = 4.0f;
    /// Movement and camera update only while set; set when the component first runs.
    bool CanWalk = false;
    /// This frame's stick axes.
    float h = 0.0f;
    float v = 0.0f;
    /// The velocity set this frame (units per second).
    glm::vec3 speed{0.0f};
    /// The character's body; the one on this object when not set.
    engine::Ref<engine::Rigidbody> rBody;
    /// Optional: gets "IsMoving" and its playback speed.
    engine::Ref<engine::Animator> anim;
    /// Camera rig position relative to the character (world units).
    glm::vec3 offset{0.0f};
    /// Smooth camera follow instead of a rigid one. False by default.
    bool lerp = false;
    /// How far ahead of the character the smooth camera aims. 2 by default.
    float LerpingDistance = 2.0f;
    /// Share of the remaining distance the smooth camera covers per frame. 0.03 by default.
    float CamFollowSpeed = 0.03f;

    void Setup();
    /// The stick, clamped to length 1, is off centre.
    bool IsMoving() const;
    /// Places the camera rig.
    void FixCamera();

    void Start() override;
    void Update() override;

    static void Reflect(engine::TypeBuilder<ThirdPersonMovement>& t);
};

}  // namespace game
