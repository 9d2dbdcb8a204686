// Type registration of game/levels/makeover.
#include "game/levels/makeover/MakeoverTypes.h"

#include "engine/data/Reflection.h"
#include "game/core/GameManager.h"
#include "game/core/LevelKinds.h"
#include "game/levels/makeover/BabyMakeOverData.h"
#include "game/levels/makeover/BabyOutfitPickable.h"
#include "game/levels/makeover/BabyOutfitSpawner.h"
#include "game/levels/makeover/BrideMakeOverData.h"
#include "game/levels/makeover/BridePickable.h"
#include "game/levels/makeover/DadData.h"
#include "game/levels/makeover/DadSceneHandler.h"
#include "game/levels/makeover/DressHolder.h"
#include "game/levels/makeover/DressTwin.h"
#include "game/levels/makeover/PickableHandlerBride.h"
#include "game/levels/makeover/PrinceEnding.h"
#include "game/meter/MeterTypes.h"

namespace game {

// Makes the makeover components, entry structs and group enums known to the engine's reflection,
// and gives four level kinds their finish handlers. The bride and wedding handlers start the
// prince ending, while the two baby handlers pass to the stairs with a flag telling whether the
// level was failed. The meter types are registered first because the types here build on them.
void RegisterMakeoverTypes() {
    // A local static is initialised once, even if several threads arrive together, so later calls
    // skip the whole list. The returned true only gives the static a value.
    static const bool done = [] {
        RegisterMeterTypes();  // the fathers' and the dress items' goodness, icons, the core bases
        // These numbers repeat the values of the C++ enum, so a group added or renumbered there
        // must be changed here as well.
        engine::RegisterEnum<BrideMakeOverType>(
            "BrideMakeOverType", {{"Skirt", 0}, {"Hairs", 1}, {"UpperBody", 2}, {"Shoes", 3}, {"Crown", 4}});
        engine::RegisterStruct<BrideData>("BrideData");
        engine::RegisterComponent<BrideMakeOverData>("BrideMakeOverData");
        engine::RegisterComponent<BridePickable>("BridePickable");
        engine::RegisterComponent<PickableHandlerBride>("PickableHandlerBride");
        engine::RegisterComponent<DressHolder>("DressHolder");
        engine::RegisterComponent<DressTwin>("DressTwin");
        engine::RegisterComponent<PrinceEnding>("PrinceEnding");
        engine::RegisterComponent<DadSceneHandler>("DadSceneHandler");
        engine::RegisterComponent<DadData>("DadData");
        engine::RegisterEnum<BabyOutfitType>(
            "BabyOutfitType", {{"Pyjamas", 0}, {"Hairs", 1}, {"TieBows", 2}, {"Diapers", 3}, {"Hats", 4}});
        engine::RegisterStruct<BabyOutfitIndi>("BabyOutfitIndi");
        engine::RegisterComponent<BabyMakeOverData>("BabyMakeOverData");
        engine::RegisterComponent<BabyOutfitPickable>("BabyOutfitPickable");
        engine::RegisterComponent<BabyOutfitSpawner>("BabyOutfitSpawner");
        // Bride runs save the dress she reaches the prince in; wedding runs start in it.
        LevelKinds::Register(LevelType::BrideMakeOver, [](GameManager& gm) {
            if (gm.princeEnding) gm.princeEnding->OnStartMove();
            // SetPrevious is virtual, so DressHolder's version runs through the base reference
            // without a cast.
            if (gm.brideMakeOverData && gm.brideMakeOverData->dressUpd) gm.brideMakeOverData->dressUpd->SetPrevious();
        });
        LevelKinds::Register(LevelType::WeddingMakeOver, [](GameManager& gm) {
            // No save here, so finishing a wedding leaves the stored places as the last bride
            // level wrote them.
            if (gm.princeEnding) gm.princeEnding->OnStartMove();
        });
        // A mother still at the lowest grade fails a baby-raise level at the line.
        LevelKinds::Register(LevelType::BabyRaise, [](GameManager& gm) {
            const PlayerMovementBase* player = gm.Player.get();
            // Grade index 0 passes true and index 1 or higher passes false. A missing player or
            // costume also gives false, so the level is not failed for lack of one.
            HandOverToStairs(gm, player && player->motherCoustume && player->motherCoustume->index == 0);
        });
        // Here the meter decides the flag, not the mother's grade.
        LevelKinds::Register(LevelType::BabyMakeOver, [](GameManager& gm) { HandOverToStairs(gm, MeterBelowPass(gm)); });
        // The level controller's baby catalogue, which game/core knows only by name.
        engine::ExtendType<GameManager>(
            [](engine::TypeBuilder<GameManager>& t) { t.Field("babyMakeOverData", &GameManager::babyMakeOverData); });
        return true;
    }();
    (void)done;
}

}  // namespace game
