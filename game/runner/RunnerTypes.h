// Registers the runner's component types with the data layer.
#pragma once

namespace game {

/// PlayerMovement, FixedTouchField, CamFollow, the track objects, paths and ramp rewards. Needs
/// the engine's types and game/core's registered first (it calls RegisterCoreTypes itself);
/// idempotent. The ramp rewards' names (RampReward) come with RegisterMeterTypes.
void RegisterRunnerTypes();

}  // namespace game
