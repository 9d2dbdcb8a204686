// What the bride's dress items and the baby's outfit items share: the cue of a pick, the meter
// check that follows it, and placing a spawner's copy of a catalogue item.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/meter/MeterTypes.h"
#include "game/services/SoundManager.h"

namespace game::makeover {

/// Entry `index` of `group`; null for no group or an index outside it.
template <class Entry>
const Entry* EntryAt(const std::vector<Entry>* group, int index) {
    if (!group || index < 0 || index >= static_cast<int>(group->size())) return nullptr;
    return &(*group)[static_cast<std::size_t>(index)];
}

/// Moves the meter by `value` and plays the pick's cue: `badCue` at half volume for a bad pick;
/// a puff a unit above the runner and a chime for a good one.
void PickCue(float value, ItemType goodness, SoundType badCue);
/// The meter is at least half full (a missing meter is not).
bool MeterAtLeastHalf();
/// Removes `copy` at once, then copies `item` to `spawner`'s place raised by `yOffset`, with no
/// rotation, under `spawner`. No item leaves `copy` empty.
void PlaceCopy(engine::Transform& spawner, engine::Ref<engine::GameObject>& copy, const engine::GameObject* item,
               float yOffset);

}  // namespace game::makeover
