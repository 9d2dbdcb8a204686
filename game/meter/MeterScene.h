// What the meter's components reach: through the level controller the runner, the bar and the
// costumes; and the run's sound, particle and vibration services, skipped where there are none.
#pragma once

#include <glm/glm.hpp>

#include "game/core/GameManager.h"
#include "game/meter/MeterTypes.h"
#include "game/runner/RunnerScene.h"
#include "game/services/ParticleManager.h"
#include "game/services/SoundManager.h"

namespace game {

class BarHandler;
class CoustumeController;
class PlayerMovement;

namespace meter {

// The look-ups every track component shares.
using runner::Burst;
using runner::Manager;
using runner::MoveBar;
using runner::PlaySound;
using runner::Runner;
using runner::Vibrate;

/// The level's kind is BabyRaise: the bar works in grades.
bool InBabyRaise();
BarHandler* Bar();
CoustumeController* Costumes();
/// More than 2 GB of memory: the device shows decoration such as the doors' particles.
bool DeviceShowsDecoration();

/// The answer to a choice at the moment it is made: a chime for a good one, a buzz for a bad one.
void PickSound(ItemType goodness);
/// The answer to a pick or a door that moves the bar by `change`. In baby-raise levels the bar
/// chimes for every rise by itself, so that one stays single.
void AnswerPick(ItemType goodness, float change);
void PlayBabyCry(float volume);
void StopBabyCry();

}  // namespace meter
}  // namespace game
