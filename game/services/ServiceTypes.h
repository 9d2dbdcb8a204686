// Registers the presentation and ad services' component types and enums with the data layer:
// SoundManager, ParticleManager, AdsManager, PerformanceHandler, the interface animation and
// scene components (AnimationHandler, EnableWithDelay, EnableLater, LookAt, ItemFollow,
// TakeScreenShot) and their enums.
#pragma once

namespace game {

/// Idempotent; call after the engine's types.
void RegisterServiceTypes();

}  // namespace game
