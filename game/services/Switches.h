// The player's two switches in the save store, read by the sound and vibration services at every
// use: "SoundVolume" and "Vibration", 1 on (the default) and 0 off. GameData offers them under
// the same names; they live here so that the services need nothing of the level flow.
#pragma once

namespace game {

struct Switches {
    static int SoundVolume();
    static void SetSoundVolume(int value);
    static int Vibration();
    static void SetVibration(int value);
};

}  // namespace game
