#include "game/services/Switches.h"

#include "engine/platform/Platform.h"

namespace game {

int Switches::SoundVolume() { return engine::Platform::Store().GetInt("SoundVolume", 1); }
void Switches::SetSoundVolume(int value) { engine::Platform::Store().SetInt("SoundVolume", value); }
int Switches::Vibration() { return engine::Platform::Store().GetInt("Vibration", 1); }
void Switches::SetVibration(int value) { engine::Platform::Store().SetInt("Vibration", value); }

}  // namespace game
