// Type registration of game/levels/makeover.
#include "game/levels/makeover/MakeoverTypes.h"

#include "engine/data/Reflection.h"
#include "game/levels/makeover/DadData.h"
#include "game/levels/makeover/DadSceneHandler.h"
#include "game/meter/MeterTypes.h"

namespace game {

void RegisterMakeoverTypes() {
    static const bool done = [] {
        RegisterMeterTypes();  // the fathers' goodness and icons
        engine::RegisterComponent<DadSceneHandler>("DadSceneHandler");
        engine::RegisterComponent<DadData>("DadData");
        return true;
    }();
    (void)done;
}

}  // namespace game
