// What the track objects and rides reach: the level controller and, through it, the runner, the
// meter and the crowd; the ad, particle and vibration services. Each look-up is null (or does
// nothing) where the scene has no such part.
#pragma once

#include <glm/glm.hpp>

#include "game/core/GameManager.h"
#include "game/core/LevelType.h"
#include "game/services/ParticleManager.h"
#include "game/services/SoundManager.h"

namespace engine {
class Collider;
}

namespace game {

class AdsManager;
class CrowdBase;
class PlayerMovement;

namespace runner {

/// The open scene's level controller (registered on first use), or nullptr.
GameManager* Manager();
/// The scene's level kind is `type`; false without a controller.
bool LevelIs(LevelType type);
PlayerMovement* Runner();
/// A collider tagged "Player": the runner, or an item of the line she pushes.
bool IsPlayer(const engine::Collider& other);
/// Moves the alignment bar by `val` when the scene has one.
void MoveBar(float val);
/// The level controller's crowd, else the first active crowd in the scene; nullptr without one.
CrowdBase* Crowd();
AdsManager* Ads();
/// A one-shot effect where it stands: no parent, no loop, its own rotation and scale.
void Burst(ParticleType effect, const glm::vec3& position);
/// A sound cue at `volume` (0..1) through the scene's sound manager, when there is one.
void PlaySound(SoundType sound, float volume);
/// Vibrates for `milliseconds`, as the player's switch and the device allow.
void Vibrate(int milliseconds);
/// AdsManager::Ram() is 2 GB or less: no decoration, debris or particles on this device.
bool LowMemoryDevice();

}  // namespace runner
}  // namespace game
