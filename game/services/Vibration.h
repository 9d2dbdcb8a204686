// Short haptic pulses for hits, picks and buttons. Silent while the player has switched
// vibration off (GameData::Vibration) and on low-memory devices.
#pragma once

namespace game {

class Vibration {
public:
    Vibration() = delete;

    /// One pulse of `milliseconds`. Needs a current world.
    static void Vibrate(int milliseconds);
    /// Ends a running pulse.
    static void Cancel();
};

}  // namespace game
