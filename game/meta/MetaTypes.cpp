#include "game/meta/MetaTypes.h"

#include "engine/data/Reflection.h"
#include "game/meta/CashPick.h"
#include "game/meta/CoinsGenerator.h"
#include "game/meta/LevelHud.h"
#include "game/meta/MoveCoins.h"
#include "game/meta/UIUpdate.h"

namespace game {

void RegisterMetaTypes() {
    static const bool done = [] {
        engine::RegisterComponent<cashPick>("cashPick");
        engine::RegisterComponent<MoveCoins>("MoveCoins");
        engine::RegisterComponent<CoinsGenerator>("CoinsGenerator");
        engine::RegisterComponent<UIUpdate>("UIUpdate");
        engine::RegisterComponent<levelProgressBar>("levelProgressBar");
        engine::RegisterComponent<LevelId_Text>("LevelId_Text");
        return true;
    }();
    (void)done;
}

}  // namespace game
