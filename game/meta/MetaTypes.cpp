/*
 * Gives the data layer the name and C++ type of the components and structs used by the coins,
 * chest room, level HUD and upgrades. A single function does it all, and repeated calls do nothing
 * more.
 */
#include "game/meta/MetaTypes.h"

#include "engine/data/Reflection.h"
#include "game/meta/CashPick.h"
#include "game/meta/ChestBoxController.h"
#include "game/meta/ChestRoomEntry.h"
#include "game/meta/CoinsGenerator.h"
#include "game/meta/KeyBar.h"
#include "game/meta/LevelCompletePanel.h"
#include "game/meta/LevelHud.h"
#include "game/meta/MoveCoins.h"
#include "game/meta/UIUpdate.h"
#include "game/meta/UpgradeEffects.h"
#include "game/meta/Upgrading.h"

namespace game {

void RegisterMetaTypes() {
    // A function-local static is initialised once, even when threads race to it, so the lambda
    // runs on the first call alone. Should a registration throw, the static stays uninitialised
    // and the next call starts again from the top.
    static const bool done = [] {
        engine::RegisterComponent<cashPick>("cashPick");
        engine::RegisterComponent<MoveCoins>("MoveCoins");
        engine::RegisterComponent<CoinsGenerator>("CoinsGenerator");
        engine::RegisterComponent<UIUpdate>("UIUpdate");
        engine::RegisterComponent<levelProgressBar>("levelProgressBar");
        engine::RegisterComponent<LevelId_Text>("LevelId_Text");
        // The registered name is a separate string, so renaming the C++ class leaves it unchanged.
        engine::RegisterStruct<Chests>("Chests");
        engine::RegisterComponent<ChestBoxController>("ChestBoxController");
        engine::RegisterComponent<GifSound>("GifSound");
        engine::RegisterComponent<KeyBar>("KeyBar");
        engine::RegisterComponent<Key>("Key");
        engine::RegisterStruct<UpgradeThing>("UpgradeThing");
        engine::RegisterComponent<Upgrading>("Upgrading");
        engine::RegisterComponent<SpeedUpgrade>("SpeedUpgrade");
        engine::RegisterComponent<IncomeUpgrade>("IncomeUpgrade");
        engine::RegisterComponent<MagnetUpgrade>("MagnetUpgrade");
        engine::RegisterComponent<ChestRoomEntry>("ChestRoomEntry");
        engine::RegisterComponent<LevelCompletePanel>("LevelCompletePanel");
        return true;
    }();
    (void)done;
}

}  // namespace game
