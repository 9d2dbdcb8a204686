// Presentation pieces of the idle market.
#include "game/idle/MarketLook.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/data/Reflection.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectNode.h"
#include "game/meta/ScreenPoint.h"

namespace game {

// --- WorldLabel ---

namespace {

constexpr float kDepthAllowance = 2.0f;  // world units

}  // namespace

// Without a node, a target or a camera it returns early and leaves the label exactly as it was,
// shown or hidden.
bool WorldLabel::Place() {
    engine::RectNode* node = gameObject().GetComponent<engine::RectNode>();
    const engine::GameObject* over = target.get();
    engine::Camera* camera = engine::RenderSystem::Current().screenCamera();
    if (!camera) camera = engine::Camera::main();
    if (!node || !over || !camera) return false;
    const glm::vec3 point = over->transform().position() + offset;
    const glm::vec3 screen = camera->WorldToScreenPoint(point);
    // A point behind the camera would land mirrored on the screen.
    const bool visible = screen.z > camera->nearClipPlane;
    // While the point is out of view the node keeps its last screen position.
    if (visible) PlaceAtScreenPoint(*node, glm::vec2(screen));
    // The label takes the depth of what it labels, so a nearer stall's awning covers it. The depth
    // is taken a little towards the camera: the label reaches over the ground in front of its pad.
    if (engine::Canvas* canvas = node->canvas()) {
        const glm::vec3 toCamera = camera->transform().position() - point;
        const float distance = glm::length(toCamera);
        canvas->atWorldPoint = true;
        // The factor makes the shift exactly two units: from 10 units away the point moves a fifth
        // of the way and ends 8 units from the camera. At two units or less the shift would reach
        // or pass the camera, so the point itself is used, which also rules out a division by
        // zero.
        canvas->worldPoint = distance > kDepthAllowance ? point + toCamera * (kDepthAllowance / distance) : point;
    }
    // True only when the state has to change: in view but still hidden, or out of view but still
    // shown. The scale is therefore saved once, at the moment of hiding, and never overwritten
    // with the zero scale. Scaling to zero keeps the object active, so later calls can bring the
    // label back.
    if (visible == hidden_) {
        if (!visible) shownScale_ = transform().localScale();
        transform().SetLocalScale(visible ? shownScale_ : glm::vec3(0.0f));
        hidden_ = !visible;
    }
    return visible;
}

void WorldLabel::LateUpdate() { Place(); }

void WorldLabel::Reflect(engine::TypeBuilder<WorldLabel>& t) {
    t.Field("target", &WorldLabel::target).Field("offset", &WorldLabel::offset);
}

// --- WalkPose ---

namespace {

void SetPitch(const engine::Ref<engine::GameObject>& limb, float degrees) {
    if (engine::GameObject* o = limb.get()) o->transform().SetLocalEulerAngles({degrees, 0.0f, 0.0f});
}

}  // namespace

void WalkPose::Start() {
    if (!anim) anim = gameObject().GetComponent<engine::Animator>();
    // LateUpdate writes this rest position plus an offset, so the bob never adds up from frame to
    // frame.
    if (engine::GameObject* b = body.get()) bodyRest_ = b->transform().localPosition();
}

void WalkPose::LateUpdate() {
    const float dt = engine::Time::deltaTime();
    // Without an animator the figure counts as standing and only breathes.
    const engine::Animator* animator = anim.get();
    const bool moving = animator && animator->GetBool("IsMoving");
    const float speed = animator ? animator->speed : 1.0f;
    // Ease into and out of the stride over about a tenth of a second.
    stride_ += (static_cast<float>(moving) - stride_) * std::min(1.0f, dt * 10.0f);
    // The phase is in radians. Walking at speed 1 with the default rate makes 1.6 turns a second;
    // standing makes half a turn, so one breath takes two seconds. The floor of 0.3 keeps the legs
    // moving when the animator runs very slowly.
    phase_ += dt * (moving ? strideRate * std::max(speed, 0.3f) : 0.5f) * 6.2831853f;
    // Sine repeats after a full turn, so the wrap causes no jump, and the small value keeps its
    // precision.
    if (phase_ > 6.2831853f) phase_ -= 6.2831853f;

    // Each leg swings with the opposite arm. At the default swing the legs reach 30 degrees and
    // the arms 24.
    const float s = std::sin(phase_) * swing * stride_;
    SetPitch(leftLeg, s);
    SetPitch(rightLeg, -s);
    SetPitch(leftArm, -s * 0.8f);
    SetPitch(rightArm, s * 0.8f);
    if (engine::GameObject* b = body.get()) {
        // The absolute sine peaks twice per turn, one rise for each step. Bob and breath are
        // weighted by stride_ and its complement, so one fades out as the other fades in.
        const float walkBob = std::abs(std::sin(phase_)) * bob * stride_;
        const float breath = std::sin(phase_) * 0.012f * (1.0f - stride_);
        b->transform().SetLocalPosition(bodyRest_ + glm::vec3(0.0f, walkBob + breath, 0.0f));
    }
}

void WalkPose::Reflect(engine::TypeBuilder<WalkPose>& t) {
    t.Field("anim", &WalkPose::anim)
        .Field("leftLeg", &WalkPose::leftLeg)
        .Field("rightLeg", &WalkPose::rightLeg)
        .Field("leftArm", &WalkPose::leftArm)
        .Field("rightArm", &WalkPose::rightArm)
        .Field("body", &WalkPose::body)
        .Field("swing", &WalkPose::swing)
        .Field("strideRate", &WalkPose::strideRate)
        .Field("bob", &WalkPose::bob);
}

// --- DoorPose ---

float DoorPose::Angle() const {
    const engine::Animator* animator = anim.get();
    if (!animator) return 0.0f;
    // The clamp matters to the curve below, which falls again beyond 1: at 1.5 it would be back at
    // 0.
    const float t = std::clamp(animator->normalizedTime(), 0.0f, 1.0f);
    // Ease in and out, so the leaf does not start or stop with a jolt.
    const float eased = t * t * (3.0f - 2.0f * t);
    // A quarter of the way through, the eased share is 0.156, about 16 of the default 100 degrees.
    // Closing runs the same curve down from the full angle, so it joins on to Open without a jump.
    // Other states count as shut.
    if (animator->IsInState("Opening")) return openAngle * eased;
    if (animator->IsInState("Open")) return openAngle;
    if (animator->IsInState("Closing")) return openAngle * (1.0f - eased);
    return 0.0f;
}

void DoorPose::LateUpdate() {
    // Sets all three angles, so a tilt given to the leaf about x or z is lost; put it on a parent
    // object.
    if (engine::GameObject* l = leaf.get()) l->transform().SetLocalEulerAngles({0.0f, Angle(), 0.0f});
}

void DoorPose::Reflect(engine::TypeBuilder<DoorPose>& t) {
    t.Field("anim", &DoorPose::anim).Field("leaf", &DoorPose::leaf).Field("openAngle", &DoorPose::openAngle);
}

// --- HideAfter ---

void HideAfter::OnEnable() {
    // Each enabling starts a new wait. The callback holds a Ref instead of the bare pointer and
    // checks it before use.
    StartRoutine(engine::Delay(
        [self = engine::Ref<HideAfter>(this)] {
            if (HideAfter* h = self.get()) h->gameObject().SetActive(false);
        },
        seconds));
}

void HideAfter::Reflect(engine::TypeBuilder<HideAfter>& t) { t.Field("seconds", &HideAfter::seconds); }

// --- IdleAtmosphere ---

void IdleAtmosphere::Awake() {
    // These settings belong to the render system, not to this object. They are written once, so
    // changing the fields after Awake has no effect.
    engine::RenderSettings& settings = engine::RenderSystem::Current().settings;
    if (sky) settings.skybox = sky;
    settings.fogColor = fogColor;
    settings.fogStart = fogStart;
    settings.fogEnd = fogEnd;
    settings.ambientColor = ambientColor;
}

void IdleAtmosphere::Reflect(engine::TypeBuilder<IdleAtmosphere>& t) {
    t.Field("sky", &IdleAtmosphere::sky)
        .Field("fogColor", &IdleAtmosphere::fogColor)
        .Field("fogStart", &IdleAtmosphere::fogStart)
        .Field("fogEnd", &IdleAtmosphere::fogEnd)
        .Field("ambientColor", &IdleAtmosphere::ambientColor);
}

}  // namespace game
