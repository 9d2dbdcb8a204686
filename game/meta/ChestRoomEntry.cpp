/*
 * Checks the key count when the scene starts and, if it is full, schedules Open, which checks the
 * count again after the wait.
 */
#include "game/meta/ChestRoomEntry.h"

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/data/Reflection.h"
#include "game/core/GameData.h"

namespace game {

bool ChestRoomEntry::KeysAreFull() { return GameData::Keys() >= GameData::kMaxKeys; }

void ChestRoomEntry::Open() {
    if (engine::GameObject* room = panel.get(); room && KeysAreFull()) room->SetActive(true);
}

void ChestRoomEntry::Start() {
    if (!KeysAreFull()) return;
    // The delayed call holds a Ref instead of `this`, so an entry gone by then is skipped.
    StartRoutine(engine::Delay([self = engine::Ref<ChestRoomEntry>(this)] {
        if (ChestRoomEntry* entry = self.get()) entry->Open();
    }, delay));
}

void ChestRoomEntry::Reflect(engine::TypeBuilder<ChestRoomEntry>& t) {
    t.Field("panel", &ChestRoomEntry::panel).Field("delay", &ChestRoomEntry::delay).Method("Open", &ChestRoomEntry::Open);
}

}  // namespace game
