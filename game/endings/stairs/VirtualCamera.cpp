// Turning the camera to its look-at target.
#include "game/endings/stairs/VirtualCamera.h"

#include <glm/geometric.hpp>

#include "engine/data/Reflection.h"

namespace game {

void VirtualCamera::LateUpdate() {
    const engine::GameObject* target = LookAt.get();
    if (!target) return;
    const glm::vec3 point = target->transform().position();
    // A target within 0.0001 units of the camera is skipped: the direction to it would have almost
    // no length, so the last rotation is kept instead.
    if (glm::length(point - transform().position()) > 1e-4f) transform().LookAt(point);
}

void VirtualCamera::Reflect(engine::TypeBuilder<VirtualCamera>& t) { t.Field("LookAt", &VirtualCamera::LookAt); }

}  // namespace game
