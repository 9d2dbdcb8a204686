// Tilting props.
#include "game/runner/HitableObj.h"

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tween.h"
#include "game/runner/RunnerScene.h"

namespace game {

void HitableObj::OnTriggerEnter(engine::Collider& other) {
    if (!runner::IsPlayer(other)) return;
    const glm::vec3 away = transform().position() - other.transform().position();
    // Normalising a zero vector would divide by zero; coinciding positions give a zero direction
    // instead, and so an upright target.
    hitDirection = glm::length(away) > 1e-6f ? glm::normalize(away) : glm::vec3(0.0f);
    tiltX = engine::Random::Range(5, 10);
    tiltZ = engine::Random::Range(5, 10);
    // With direction (0.6, 0, 0.8), tiltX 5 and tiltZ 10 the target is (-3, heading, -8). x and z
    // do not build on the current tilt, so repeated touches do not add up.
    targetRotation = glm::vec3(-hitDirection.x * static_cast<float>(tiltX), transform().eulerAngles().y,
                               -hitDirection.z * static_cast<float>(tiltZ));
    engine::Tween tilt = engine::Tweens::DoRotate(gameObject(), targetRotation, kTiltSeconds, engine::RotateMode::Fast);
    // An empty curve is not passed on, which leaves the tween its default ease.
    if (!Behaviour.empty()) tilt.SetEase(Behaviour);
}

void HitableObj::Reflect(engine::TypeBuilder<HitableObj>& t) {
    t.Field("Behaviour", &HitableObj::Behaviour)
        .Field("hitDirection", &HitableObj::hitDirection)
        .Field("targetRotation", &HitableObj::targetRotation)
        .Field("tiltX", &HitableObj::tiltX)
        .Field("tiltZ", &HitableObj::tiltZ);
}

}  // namespace game
