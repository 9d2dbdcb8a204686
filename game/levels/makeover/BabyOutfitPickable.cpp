// An outfit item's touch.
#include "game/levels/makeover/BabyOutfitPickable.h"

#include "engine/data/Reflection.h"
#include "game/meter/MeterScene.h"

namespace game {

void BabyOutfitPickable::UpdateMe(int i, float Value, ItemType t) {
    Index = i;
    value = Value;
    condition = t;
}

void BabyOutfitPickable::OnTriggerEnter(engine::Collider& other) {
    // Gone at the first touch: a second collider entering in the same step must not dress the baby twice.
    if (!gameObject().activeInHierarchy() || !other.gameObject().CompareTag("Player")) return;
    const GameManager* manager = meter::Manager();
    if (BabyMakeOverData* catalogue = manager ? manager->babyMakeOverData.get() : nullptr)
        catalogue->UpdateItem(type, Index);
    gameObject().SetActive(false);
}

void BabyOutfitPickable::Reflect(engine::TypeBuilder<BabyOutfitPickable>& t) {
    t.Field("type", &BabyOutfitPickable::type)
        .Field("Index", &BabyOutfitPickable::Index)
        .Field("value", &BabyOutfitPickable::value)
        .Field("yOffset", &BabyOutfitPickable::yOffset)
        .Field("condition", &BabyOutfitPickable::condition);
}

}  // namespace game
