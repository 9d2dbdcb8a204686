// Spawning from the scene's tables.
#include "game/meter/SpawnObj.h"

#include "engine/core/Transform.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Reflection.h"
#include "game/meter/MeterScene.h"
#include "game/meter/Pickable.h"

namespace game {

void SpawnObj::Start() { Spawn(); }

// Copies that something else has already destroyed read as null and are skipped. Clearing the list
// makes a second call harmless.
void SpawnObj::Destroy() {
    for (const engine::Ref<engine::GameObject>& copy : copies_)
        if (engine::GameObject* o = copy.get()) engine::DestroyImmediate(o);
    copies_.clear();
}

// The raise is along the world's y axis, however the spawner is turned: at a height of 2 a toy
// lands at 2.5. The quaternion takes w first, so this is the identity.
void SpawnObj::Place(const engine::GameObject& original, float raise) {
    const glm::vec3 at = transform().position() + glm::vec3(0.0f, raise, 0.0f);
    copies_.emplace_back(engine::Instantiate(original, at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), &transform()));
}

void SpawnObj::Spawn() {
    // Comes before the table is looked up, so a spawn that finds no table or no matching row still
    // leaves the spawner empty.
    Destroy();
    const GameManager* manager = meter::Manager();
    const PickableData* table = manager ? manager->pickableData.get() : nullptr;
    if (!table) return;
    // Only the key belonging to the chosen type is read; the other two are ignored.
    switch (type) {
        case ObjectType::Toy:
            // There is no stop at the first match: two rows for the same item put two copies on
            // the same spot, and spawned() then answers with the later row's. Rows without a
            // template are passed over.
            for (const ObjData& row : table->toyData)
                if (row.item == pickableType && row.Template) Place(row.Template->gameObject(), kToyHeight);
            break;
        case ObjectType::Prop:
            for (const PropData& row : table->propData)
                if (row.prop == prop && row.template_) Place(row.template_->gameObject(), 0.0f);
            break;
        case ObjectType::RewardProp:
            // Reward templates are plain objects, not Pickables, so they are passed on directly.
            for (const RampRewardData& row : table->rewardData)
                if (row.reward == reward && row.template_) Place(*row.template_, 0.0f);
            break;
    }
}

void SpawnObj::Reflect(engine::TypeBuilder<SpawnObj>& t) {
    t.Field("type", &SpawnObj::type)
        .Field("pickableType", &SpawnObj::pickableType)
        .Field("prop", &SpawnObj::prop)
        .Field("reward", &SpawnObj::reward)
        .Method("Spawn", &SpawnObj::Spawn)
        .Method("Destroy", &SpawnObj::Destroy);
}

}  // namespace game
