// A dress item's touch.
#include "game/levels/makeover/BridePickable.h"

#include "engine/data/Reflection.h"
#include "game/meter/MeterScene.h"

namespace game {

void BridePickable::UpdateMe(int i, float Value, float y, ItemType t) {
    Index = i;
    value = Value;
    yOffset = y;
    condition = t;
}

void BridePickable::OnTriggerEnter(engine::Collider& other) {
    // Gone at the first touch: a second collider entering in the same step must not dress her twice.
    if (!gameObject().activeInHierarchy() || !other.gameObject().CompareTag("Player")) return;
    const GameManager* manager = meter::Manager();
    if (auto* catalogue = manager ? dynamic_cast<BrideMakeOverData*>(manager->brideMakeOverData.get()) : nullptr) {
        catalogue->DisableItems(type);
        catalogue->UpdateItem(type, Index);
    }
    gameObject().SetActive(false);
}

void BridePickable::Reflect(engine::TypeBuilder<BridePickable>& t) {
    t.Field("type", &BridePickable::type)
        .Field("Index", &BridePickable::Index)
        .Field("value", &BridePickable::value)
        .Field("yOffset", &BridePickable::yOffset)
        .Field("condition", &BridePickable::condition);
}

}  // namespace game
