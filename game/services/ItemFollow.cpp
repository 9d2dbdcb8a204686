// An object that keeps pace with a target along Z.
#include "game/services/ItemFollow.h"

#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "game/services/MainCamera.h"

namespace game {

void ItemFollow::Start() {
    // This replaces a Target set beforehand, and with no camera at this moment leaves it null, so
    // LateUpdate returns early.
    if (AutoSetCam) Target = MainCameraObject();
}

void ItemFollow::LateUpdate() {
    const engine::GameObject* target = Target.get();
    if (!target) return;
    const float z = target->transform().position().z + offset.z;
    // The test is on the target's Z plus offset: with offset.z = -2 and stopAt = 100, following
    // ends once the target reaches 102.
    if (z >= static_cast<float>(stopAt)) return;
    glm::vec3 own = transform().position();
    own.z = z;
    transform().SetPosition(own);
}

void ItemFollow::Reflect(engine::TypeBuilder<ItemFollow>& t) {
    t.Field("Target", &ItemFollow::Target)
        .Field("offset", &ItemFollow::offset)
        .Field("stopAt", &ItemFollow::stopAt)
        .Field("AutoSetCam", &ItemFollow::AutoSetCam);
}

}  // namespace game
