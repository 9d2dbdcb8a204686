// Registration of the idle market's component types.
#pragma once

namespace game {

/// Registers the idle market's components with the reflection table. Needs the engine's types
/// (RegisterEngineTypes, with the render types) first. Idempotent.
void RegisterIdleTypes();

}  // namespace game
