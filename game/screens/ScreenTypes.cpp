/*
 * Registers the splash screen, the settings panel and the panel's switch-button struct with the
 * data layer, once however often it is called.
 */
#include "game/screens/ScreenTypes.h"

#include "engine/data/Reflection.h"
#include "game/screens/SettingsPanel.h"
#include "game/screens/Splash.h"

namespace game {

void RegisterScreenTypes() {
    static const bool done = [] {
        engine::RegisterStruct<BttonsOnOff>("BttonsOnOff");
        engine::RegisterComponent<Splash>("Splash");
        engine::RegisterComponent<SettingsPanel>("SettingsPanel");
        return true;
    }();
    (void)done;
}

}  // namespace game
