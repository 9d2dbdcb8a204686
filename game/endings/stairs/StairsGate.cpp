// The gate's two widths.
#include "game/endings/stairs/StairsGate.h"

#include "engine/core/GameObject.h"
#include "engine/data/Reflection.h"

namespace game {

// Scene bindings pick between the two colliders here: a reward swaps the objects that carry them
// and then hides the gate itself, while a fail only reshapes the normal collider. Empty references
// are skipped.
void StairsGate::Onreward() {
    if (engine::BoxCollider* normal = width.get()) normal->gameObject().SetActive(false);
    if (engine::BoxCollider* reward = rewardWidth.get()) reward->gameObject().SetActive(true);
    gameObject().SetActive(false);
}

void StairsGate::onFail() {
    engine::BoxCollider* normal = width.get();
    if (!normal) return;
    // Only x is set; y and z are read back so they keep their scene values.
    normal->SetCenter({0.0f, normal->center().y, normal->center().z});
    normal->SetSize({4.0f, normal->size().y, normal->size().z});
}

void StairsGate::Reflect(engine::TypeBuilder<StairsGate>& t) {
    t.Field("width", &StairsGate::width)
        .Field("rewardWidth", &StairsGate::rewardWidth)
        .Method("Onreward", &StairsGate::Onreward)
        .Method("onFail", &StairsGate::onFail);
}

}  // namespace game
