// The vibration and sound cues the runner asks for. They go to the game's Vibration and
// SoundManager (switches, re-trigger guard, small devices); tests replace the hooks to record.
#pragma once

#include <functional>
#include <string_view>

namespace game {

struct RunnerCues {
    /// Vibrates for `milliseconds`.
    static std::function<void(int milliseconds)> vibrate;
    /// Plays the sound cue named like its SoundType value ("Curse2") at `volume`, 0..1.
    static std::function<void(std::string_view sound, float volume)> playSound;

    /// The hooks as they start: the game's vibration and sound services.
    static void UseServices();

    static void Vibrate(int milliseconds) {
        if (vibrate) vibrate(milliseconds);
    }
    static void PlaySound(std::string_view sound, float volume) {
        if (playSound) playSound(sound, volume);
    }
};

}  // namespace game
