// The four camera placements.
#include "game/runner/CamFollow.h"

#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"

namespace game {

// The camera takes (target x + offset x) / `divisor` of the sideways position.
void CamFollow::Place(float divisor) {
    const engine::GameObject* target = Target.get();
    if (!target) return;
    const glm::vec3 p = target->transform().position() + offset;
    desirPos = glm::vec3(p.x / divisor, p.y, p.z);
    transform().SetPosition(desirPos);
}

void CamFollow::follow() {
    if (Auto) return;
    Place(XOffsetVal != 0.0f ? XOffsetVal : 1.0f);  // a zero from data would throw the camera away
}

void CamFollow::AutoFollow() { Place(ExcludeX ? 5.0f : 2.0f); }

void CamFollow::QuickFollow() { Place(2.0f); }

void CamFollow::LateUpdate() {
    if (Auto) AutoFollow();
}

void CamFollow::Reflect(engine::TypeBuilder<CamFollow>& t) {
    t.Field("Target", &CamFollow::Target)
        .Field("offset", &CamFollow::offset)
        .Field("Auto", &CamFollow::Auto)
        .Field("ExcludeX", &CamFollow::ExcludeX)
        .Field("XOffsetVal", &CamFollow::XOffsetVal)
        .Field("desirPos", &CamFollow::desirPos)
        .Method("follow", &CamFollow::follow)
        .Method("AutoFollow", &CamFollow::AutoFollow)
        .Method("QuickFollow", &CamFollow::QuickFollow);
}

}  // namespace game
