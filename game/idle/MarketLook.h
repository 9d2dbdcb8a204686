// How the idle market looks and moves, apart from its rules:
//   WorldLabel      keeps a UI node over a point of the world (price tags over pads)
//   WalkPose        swings a figure's legs and arms from its Animator's "IsMoving" and speed
//   DoorPose        turns a door leaf from its Animator's Opening / Open / Closing / Closed states
//   HideAfter       hides its object a while after it is shown (the opening camera)
//   IdleAtmosphere  the scene's sky, fog colour and range, and ambient light
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"

namespace engine {
template <class C>
class TypeBuilder;
class Animator;
}  // namespace engine

namespace game {

/// Keeps a screen label over a world object; the label's canvas is drawn at the object's depth,
/// so what stands nearer the camera covers it.
class WorldLabel : public engine::Component {
public:
    /// The world object the node sits over.
    engine::Ref<engine::GameObject> target;
    /// World units added to the target's position.
    glm::vec3 offset{0.0f};

    /// Places the node now (LateUpdate does it every frame). False when no camera sees the point.
    bool Place();

    void LateUpdate() override;

    static void Reflect(engine::TypeBuilder<WorldLabel>& t);

private:
    glm::vec3 shownScale_{1.0f};
    bool hidden_ = false;
};

class WalkPose : public engine::Component {
public:
    engine::Ref<engine::Animator> anim;
    /// Pivots at the hips and shoulders; each turns about its local x.
    engine::Ref<engine::GameObject> leftLeg;
    engine::Ref<engine::GameObject> rightLeg;
    engine::Ref<engine::GameObject> leftArm;
    engine::Ref<engine::GameObject> rightArm;
    /// Bobs up and down while walking, breathes while standing.
    engine::Ref<engine::GameObject> body;
    /// Degrees of swing at full stride. 30 by default.
    float swing = 30.0f;
    /// Strides per second at animation speed 1. 1.6 by default.
    float strideRate = 1.6f;
    /// World units of bob at full stride. 0.06 by default.
    float bob = 0.06f;

    void Start() override;
    void LateUpdate() override;

    static void Reflect(engine::TypeBuilder<WalkPose>& t);

private:
    float phase_ = 0.0f;
    float stride_ = 0.0f;  // 0 standing .. 1 walking, eased between
    glm::vec3 bodyRest_{0.0f};
};

class DoorPose : public engine::Component {
public:
    engine::Ref<engine::Animator> anim;
    /// Turns about its local y; its origin is the hinge.
    engine::Ref<engine::GameObject> leaf;
    /// Degrees the leaf turns when open. 100 by default.
    float openAngle = 100.0f;

    /// Degrees open for the animator's state right now.
    float Angle() const;

    void LateUpdate() override;

    static void Reflect(engine::TypeBuilder<DoorPose>& t);
};

class HideAfter : public engine::Component {
public:
    /// Seconds after being shown. 3 by default.
    float seconds = 3.0f;

    void OnEnable() override;

    static void Reflect(engine::TypeBuilder<HideAfter>& t);
};

class IdleAtmosphere : public engine::Component {
public:
    /// The sky behind everything; none keeps the camera's colour.
    engine::MaterialRef sky;
    glm::vec4 fogColor{0.85f, 0.9f, 0.97f, 1.0f};
    /// Units from the camera where fog starts and where it covers everything.
    float fogStart = 18.0f;
    float fogEnd = 60.0f;
    glm::vec4 ambientColor{0.5f, 0.5f, 0.56f, 1.0f};

    void Awake() override;

    static void Reflect(engine::TypeBuilder<IdleAtmosphere>& t);
};

}  // namespace game
