// Placing one catalogue outfit item.
#include "game/levels/makeover/BabyOutfitSpawner.h"

#include "engine/data/Reflection.h"
#include "game/levels/makeover/BabyOutfitPickable.h"
#include "game/levels/makeover/OutfitPick.h"
#include "game/meter/MeterScene.h"

namespace game {

// Puts one baby outfit item on the track when the component starts, looking it up in the catalogue
// by group and index, and can replace or remove that copy later through Spawn and Destroy, which
// share the one reference in temp.
void BabyOutfitSpawner::Start() { Spawn(); }

// Makes the same PlaceCopy call as Spawn, but with a null item.
void BabyOutfitSpawner::Destroy() { makeover::PlaceCopy(transform(), temp, nullptr, 0.0f); }

void BabyOutfitSpawner::Spawn() {
    // A missing manager, catalogue or entry ends as a null item with height 0.
    const GameManager* manager = meter::Manager();
    const BabyMakeOverData* catalogue = manager ? manager->babyMakeOverData.get() : nullptr;
    const BabyOutfitPickable* item = catalogue ? catalogue->SpawnItem(type, Index) : nullptr;
    makeover::PlaceCopy(transform(), temp, item ? &item->gameObject() : nullptr, item ? item->yOffset : 0.0f);
}

void BabyOutfitSpawner::Reflect(engine::TypeBuilder<BabyOutfitSpawner>& t) {
    t.Field("type", &BabyOutfitSpawner::type)
        .Field("Index", &BabyOutfitSpawner::Index)
        .Field("temp", &BabyOutfitSpawner::temp)
        .Method("Spawn", &BabyOutfitSpawner::Spawn)
        .Method("Destroy", &BabyOutfitSpawner::Destroy);
}

}  // namespace game
