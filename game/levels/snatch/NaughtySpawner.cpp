// The prop catalogue and its spawners.
#include "game/levels/snatch/NaughtySpawner.h"

#include "engine/core/Transform.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Reflection.h"
#include "game/core/GameManager.h"

namespace game {

// Places props from a catalogue of templates. A spawner gets the table from the manager, copies
// the entries whose kind matches its own and parents the copies under itself. Spawn calls Destroy
// first, which removes the copy held in spawned_.
void BabyRunData::Reflect(engine::TypeBuilder<BabyRunData>& t) {
    t.Field("Template", &BabyRunData::Template).Field("item", &BabyRunData::item);
}

void SnatchData::Reflect(engine::TypeBuilder<SnatchData>& t) { t.Field("Data", &SnatchData::Data); }

void NaughtySpawner::Start() { Spawn(); }

void NaughtySpawner::Destroy() {
    if (engine::GameObject* copy = spawned_.get()) engine::DestroyImmediate(copy);
    spawned_.reset();
}

void NaughtySpawner::Spawn() {
    Destroy();
    // Must stay ahead of the read of Instance on the next line.
    GameManager::SetInstance();
    const GameManager* manager = GameManager::Instance.get();
    const SnatchData* table = manager ? manager->snatchData.get() : nullptr;
    if (!table) return;
    // Raised along the world's y axis, however the spawner is turned: at y = 1 with YPos 0.5 the
    // copy stands at 1.5.
    const glm::vec3 at = transform().position() + glm::vec3(0.0f, YPos, 0.0f);
    for (const BabyRunData& entry : table->Data) {
        if (entry.item != type || !entry.Template) continue;
        engine::GameObject* copy = engine::Instantiate(*entry.Template, &transform());
        // Set after parenting and in world terms, so the spawner's own turn is not added to
        // `rotation`.
        copy->transform().SetPosition(at);
        copy->transform().SetEulerAngles(rotation);
        spawned_ = copy;
    }
}

void NaughtySpawner::Reflect(engine::TypeBuilder<NaughtySpawner>& t) {
    t.Field("type", &NaughtySpawner::type)
        .Field("YPos", &NaughtySpawner::YPos)
        .Field("rotation", &NaughtySpawner::rotation)
        .Method("Spawn", &NaughtySpawner::Spawn)
        .Method("Destroy", &NaughtySpawner::Destroy);
}

}  // namespace game
