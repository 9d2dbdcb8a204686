// Signs that keep their back to the camera.
#include "game/services/LookAt.h"

#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "game/services/MainCamera.h"

namespace game {

void LookAt::Start() {
    if (!cam) cam = MainCameraObject();
}

void LookAt::LateUpdate() {
    if (!cam) cam = MainCameraObject();
    const engine::GameObject* camera = cam.get();
    if (!camera) return;
    // The point mirrored through this object, so that forward runs from the camera through it.
    const glm::vec3 own = transform().position();
    transform().LookAt(2.0f * own - camera->transform().position());
}

void LookAt::Reflect(engine::TypeBuilder<LookAt>& t) { t.Field("cam", &LookAt::cam); }

}  // namespace game
