// Registers the presentation and ad services' component types and enums with the data layer:
// SoundManager, ParticleManager, AdsManager, SoundType and ParticleType.
#pragma once

namespace game {

/// Idempotent; call after the engine's types.
void RegisterServiceTypes();

}  // namespace game
