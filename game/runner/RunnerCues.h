// The vibration and sound cues the runner asks for. By default they go straight to the engine's
// vibrator and audio under the player's vibration and sound switches; the presentation services
// (the sound table's re-trigger guard, low-memory devices) take them over by replacing the hooks.
#pragma once

#include <functional>
#include <string_view>

namespace game {

struct RunnerCues {
    /// Vibrates for `milliseconds`.
    static std::function<void(int milliseconds)> vibrate;
    /// Plays the sound cue named like its SoundType value ("Curse2") at `volume`, 0..1.
    static std::function<void(std::string_view sound, float volume)> playSound;

    /// The hooks as they start: the engine's vibrator and audio.
    static void UseEngineDefaults();

    static void Vibrate(int milliseconds) {
        if (vibrate) vibrate(milliseconds);
    }
    static void PlaySound(std::string_view sound, float volume) {
        if (playSound) playSound(sound, volume);
    }
};

}  // namespace game
