/*
 * Maps each level kind to the function that starts its ending, and offers two helpers such
 * functions can share: a meter check and the stairs start. Entries must be in before a level of
 * that kind reaches the finish line.
 */
#include "game/core/LevelKinds.h"

#include <map>

#include "game/core/GameManager.h"

namespace game {
namespace {

// Filled once at start-up by the kinds' type registration, like the type registry itself.
std::map<LevelType, LevelKinds::HandOver>& Table() {
    static std::map<LevelType, LevelKinds::HandOver> table;
    return table;
}

}  // namespace

void LevelKinds::Register(LevelType kind, HandOver atFinishLine) { Table()[kind] = std::move(atFinishLine); }

const LevelKinds::HandOver* LevelKinds::AtFinishLine(LevelType kind) {
    auto it = Table().find(kind);
    // An entry holding an empty function counts as missing, so a non-null result can be called.
    return it == Table().end() || !it->second ? nullptr : &it->second;
}

bool MeterBelowPass(const GameManager& manager) {
    const BarHandlerBase* bar = manager.playerBar.get();
    return bar && bar->FillAmount() < 0.2f;
}

void HandOverToStairs(GameManager& manager, bool failsHere) {
    if (PlayerMovementBase* player = manager.Player.get()) {
        SetShown(player->ElectricTrail, false);
        player->StopPlayer();
    }
    if (failsHere) {
        manager.LvlFailOnEnd();
        return;
    }
    // Held as a Ref, since the scene may close within the 1.5 s.
    engine::Ref<GameManager> self(manager);
    manager.Delay(
        [self] {
            if (GameManager* m = self.get(); m && m->stairsEnding) m->stairsEnding->OnPlayerStartMove();
        },
        1.5f);
}

}  // namespace game
