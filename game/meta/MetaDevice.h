// What the coins ask of the device: whether it is too small for the fly-out, and the pickup cue.
#pragma once

namespace game {

/// Devices with 2 GB of memory or less (2048 MB as the platform reports it) drop the coin icons.
bool IsLowMemoryDevice();

/// The pickup chime of a track coin at half volume, scaled by the sound switch.
void PlayCoinPickCue();

}  // namespace game
