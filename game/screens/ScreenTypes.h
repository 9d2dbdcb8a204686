// Registers game/screens's component types with the data layer.
#pragma once

namespace game {

/// Splash, SettingsPanel and BttonsOnOff. Idempotent; call after the engine's and game/core's types.
void RegisterScreenTypes();

}  // namespace game
