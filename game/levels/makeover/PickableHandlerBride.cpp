// Placing one catalogue item.
#include "game/levels/makeover/PickableHandlerBride.h"

#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "game/levels/makeover/BridePickable.h"
#include "game/levels/makeover/OutfitPick.h"
#include "game/meter/MeterScene.h"

namespace game {

// Turns a group and an index into one catalogue item and keeps a single copy of it under the
// marker. Start and later Spawn calls take the same path, and temp is what lets the next Spawn or
// Destroy find the copy.
void PickableHandlerBride::Start() { Spawn(); }

void PickableHandlerBride::Destroy() {
    if (engine::GameObject* copy = temp.get()) engine::DestroyImmediate(copy);
    temp.reset();
}

void PickableHandlerBride::Spawn() {
    const GameManager* manager = meter::Manager();
    // A missing manager, or a catalogue of another type, gives null here; PlaceCopy then receives
    // no item and only removes the earlier copy.
    const auto* catalogue = manager ? dynamic_cast<const BrideMakeOverData*>(manager->brideMakeOverData.get()) : nullptr;
    const BridePickable* item = catalogue ? catalogue->SpawnItem(type, Index) : nullptr;
    makeover::PlaceCopy(transform(), temp, item ? &item->gameObject() : nullptr, item ? item->yOffset : 0.0f);
}

void PickableHandlerBride::Reflect(engine::TypeBuilder<PickableHandlerBride>& t) {
    t.Field("type", &PickableHandlerBride::type)
        .Field("Index", &PickableHandlerBride::Index)
        .Field("temp", &PickableHandlerBride::temp)
        .Method("Spawn", &PickableHandlerBride::Spawn)
        .Method("Destroy", &PickableHandlerBride::Destroy);
}

}  // namespace game
