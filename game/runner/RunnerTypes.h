// Registers the runner's component types with the data layer.
#pragma once

namespace game {

/// PlayerMovement, FixedTouchField and CamFollow. Needs the engine's types and game/core's
/// registered first (it calls RegisterCoreTypes itself); idempotent.
void RegisterRunnerTypes();

}  // namespace game
