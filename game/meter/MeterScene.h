// What the meter's components reach: through the level controller the runner, the bar and the
// costumes; and the run's sound, particle and vibration services, skipped where there are none.
#pragma once

#include <glm/glm.hpp>

#include "game/core/GameManager.h"
#include "game/meter/MeterTypes.h"
#include "game/services/ParticleManager.h"
#include "game/services/SoundManager.h"

namespace game {

class BarHandler;
class CoustumeController;
class PlayerMovement;

namespace meter {

/// The open scene's level controller (registered on first use), or nullptr.
GameManager* Manager();
/// The level's kind is BabyRaise: the bar works in grades.
bool InBabyRaise();
PlayerMovement* Runner();
BarHandler* Bar();
CoustumeController* Costumes();
/// Moves the bar by `val` when there is one.
void MoveBar(float val);
/// More than 2 GB of memory: the device shows decoration such as the doors' particles.
bool DeviceShowsDecoration();

void PlaySound(SoundType sound, float volume);
/// The answer to a choice at the moment it is made: a chime for a good one, a buzz for a bad one.
void PickSound(ItemType goodness);
/// The answer to a pick or a door that moves the bar by `change`. In baby-raise levels the bar
/// chimes for every rise by itself, so that one stays single.
void AnswerPick(ItemType goodness, float change);
void PlayBabyCry(float volume);
void StopBabyCry();
/// A one-shot effect where it stands: no parent, no loop, its own rotation and scale.
void Burst(ParticleType effect, const glm::vec3& position);
void Vibrate(int milliseconds);

}  // namespace meter
}  // namespace game
