// What the meter's components reach through the level controller: the controller itself, the
// runner, the bar, the costumes, and the device's memory class.
#pragma once

#include "game/core/GameManager.h"

namespace game {

class BarHandler;
class CoustumeController;
class PlayerMovement;

namespace meter {

/// The open scene's level controller (registered on first use), or nullptr.
GameManager* Manager();
/// The current level's kind is BabyRaise: the bar works in grades.
bool InBabyRaise();
PlayerMovement* Runner();
BarHandler* Bar();
CoustumeController* Costumes();
/// Moves the bar by `val` when there is one.
void MoveBar(float val);
/// More than 2 GB of memory, rounded up to a tenth as the ads manager reports it: the device
/// shows decoration such as the doors' particles.
bool DeviceShowsDecoration();

}  // namespace meter
}  // namespace game
