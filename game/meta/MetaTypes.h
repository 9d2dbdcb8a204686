// Registers game/meta's component types with the data layer.
#pragma once

namespace game {

/// cashPick, CoinsGenerator, MoveCoins, UIUpdate, levelProgressBar, LevelId_Text, the chest room
/// (ChestBoxController, Chests, GifSound, KeyBar, Key) and the upgrades (Upgrading, UpgradeThing). Idempotent;
/// call after the engine's and game/core's types.
void RegisterMetaTypes();

}  // namespace game
