// Registers game/core's component types and enums with the data layer.
#pragma once

namespace game {

/// Idempotent; RegisterGameTypes calls it.
void RegisterCoreTypes();

}  // namespace game
