// The vibration and sound cues the runner asks for. The presentation services connect these when
// they start; until then (and in tests that do not set them) the runner runs silently.
#pragma once

#include <functional>
#include <string_view>

namespace game {

struct RunnerCues {
    /// Vibrates for `milliseconds`; the receiver honours the vibration setting and the device.
    static std::function<void(int milliseconds)> vibrate;
    /// Plays the sound cue named like its SoundType value ("Curse2") at `volume`, 0..1.
    static std::function<void(std::string_view sound, float volume)> playSound;

    static void Vibrate(int milliseconds) {
        if (vibrate) vibrate(milliseconds);
    }
    static void PlaySound(std::string_view sound, float volume) {
        if (playSound) playSound(sound, volume);
    }
};

}  // namespace game
