/*
 * Registers one struct and two components with the engine's reflection, on the first call of
 * RegisterFrontTypes only; later calls do nothing.
 */
#include "game/front/FrontTypes.h"

#include "engine/data/Reflection.h"
#include "game/front/SettingsPanel.h"
#include "game/front/Splash.h"

namespace game {

void RegisterFrontTypes() {
    static const bool done = [] {
        engine::RegisterStruct<BttonsOnOff>("BttonsOnOff");
        engine::RegisterComponent<Splash>("Splash");
        engine::RegisterComponent<SettingsPanel>("SettingsPanel");
        return true;
    }();
    (void)done;
}

}  // namespace game
