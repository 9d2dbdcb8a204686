// What the stack levels' components reach: the runner and her gem or crown line through the level
// controller, and the run's sound, particle and vibration services, skipped where absent.
#pragma once

#include <glm/glm.hpp>

#include "game/runner/RunnerScene.h"
#include "game/services/ParticleManager.h"
#include "game/services/SoundManager.h"

namespace engine {
class Curve;
}

namespace game {

class GameManager;
class CrownRefrence;
class GemReference;
class PlayerMovement;

namespace stack {

// The look-ups every track component shares.
using runner::LowMemoryDevice;
using runner::Manager;
using runner::PlaySound;
using runner::Runner;
using runner::Vibrate;

/// The gem line the runner holds, or nullptr.
GemReference* Line();
/// The crown line the runner holds, or nullptr.
CrownRefrence* Crowns();
/// Holds the runner where she stands (no forward motion).
void HoldRunner();
/// Half the track's width: the runner's RampWidth, 3 without a runner.
float RampWidth();
/// Starts (or extends) the runner's short slow-down.
void SlowDown(float seconds);
/// The runner's easing curve for pulses; an empty curve without a runner.
const engine::Curve& PulseCurve();
/// A whole number of milliseconds from `min` to `max`, both included.
void VibrateBetween(int min, int max);

}  // namespace stack
}  // namespace game
