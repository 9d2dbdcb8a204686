#include "game/services/Switches.h"

#include "engine/platform/Platform.h"

namespace game {

// Anything but 0 or 1 is a damaged save: 7 would make every sound seven times as loud.
int Switches::SoundVolume() { return engine::ReadIntInRange(engine::Platform::Store(), "SoundVolume", 1, 0, 1); }
void Switches::SetSoundVolume(int value) { engine::Platform::Store().SetInt("SoundVolume", value); }
int Switches::Vibration() { return engine::ReadIntInRange(engine::Platform::Store(), "Vibration", 1, 0, 1); }
void Switches::SetVibration(int value) { engine::Platform::Store().SetInt("Vibration", value); }

}  // namespace game
