// The shared pick cue, meter check and item placement.
#include "game/levels/makeover/OutfitPick.h"

#include "engine/data/Instantiate.h"
#include "game/meter/MeterScene.h"

namespace game::makeover {

// Gives a pick its meter change and cue, tests the meter against half, and swaps a spawner's copy
// of an item. The two meter functions reach the bar and the runner through the scene's manager and
// do without either when it is missing.
void PickCue(float value, ItemType goodness, SoundType badCue) {
    meter::MoveBar(value);
    if (goodness == ItemType::Bad) {
        meter::PlaySound(badCue, 0.5f);
        return;
    }
    const GameManager* manager = meter::Manager();
    // Without a runner only the puff is dropped; the chime still plays.
    if (const PlayerMovementBase* player = manager ? manager->Player.get() : nullptr)
        meter::Burst(ParticleType::Poof, player->transform().position() + glm::vec3(0.0f, 1.0f, 0.0f));
    meter::PlaySound(SoundType::Pick3, 1.0f);
}

bool MeterAtLeastHalf() {
    const GameManager* manager = meter::Manager();
    const BarHandlerBase* bar = manager ? manager->playerBar.get() : nullptr;
    // Exactly 0.5 counts as half full.
    return bar && bar->FillAmount() >= 0.5f;
}

void PlaceCopy(engine::Transform& spawner, engine::Ref<engine::GameObject>& copy, const engine::GameObject* item,
               float yOffset) {
    // Done before the item is checked, so a null item still clears the old copy.
    if (engine::GameObject* old = copy.get()) engine::DestroyImmediate(old);
    copy.reset();
    if (!item) return;
    const glm::vec3 at = spawner.position() + glm::vec3(0.0f, yOffset, 0.0f);
    copy = engine::Instantiate(*item, at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), &spawner);
}

}  // namespace game::makeover
