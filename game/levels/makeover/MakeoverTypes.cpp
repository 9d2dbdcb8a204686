// Type registration of game/levels/makeover.
#include "game/levels/makeover/MakeoverTypes.h"

#include "engine/data/Reflection.h"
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

void RegisterMakeoverTypes() {
    static const bool done = [] {
        RegisterMeterTypes();  // the fathers' and the dress items' goodness, icons, the core bases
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
        return true;
    }();
    (void)done;
}

}  // namespace game
