// Type registration of game/levels/makeover.
#include "game/levels/makeover/MakeoverTypes.h"

#include "engine/data/Reflection.h"
#include "game/core/GameManager.h"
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

// Puts the makeover types into the engine's reflection registry, inside the initializer of a
// function-local static. The first call does the work and later calls find the static already set;
// C++ runs such an initializer once even when callers race. The meter's types go in first, then
// each makeover's enumeration and struct ahead of the components, and the extra GameManager field
// comes last.
void RegisterMakeoverTypes() {
    static const bool done = [] {
        RegisterMeterTypes();  // the fathers' and the dress items' goodness, icons, the core bases
        // Names and numbers are written out by hand, so a change to the enumeration has to be
        // repeated here.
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
        // Numbering starts again at 0: 2 is TieBows here but UpperBody for the bride, so a stored
        // number means something only together with its type.
        engine::RegisterEnum<BabyOutfitType>(
            "BabyOutfitType", {{"Pyjamas", 0}, {"Hairs", 1}, {"TieBows", 2}, {"Diapers", 3}, {"Hats", 4}});
        engine::RegisterStruct<BabyOutfitIndi>("BabyOutfitIndi");
        engine::RegisterComponent<BabyMakeOverData>("BabyMakeOverData");
        engine::RegisterComponent<BabyOutfitPickable>("BabyOutfitPickable");
        engine::RegisterComponent<BabyOutfitSpawner>("BabyOutfitSpawner");
        // The level controller's baby catalogue, which game/core knows only by name.
        engine::ExtendType<GameManager>(
            [](engine::TypeBuilder<GameManager>& t) { t.Field("babyMakeOverData", &GameManager::babyMakeOverData); });
        // The value only gives the static something to hold.
        return true;
    }();
    (void)done;
}

}  // namespace game
