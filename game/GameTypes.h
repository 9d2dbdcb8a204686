// The game's one registration call: every game module's component types and enums.
#pragma once

namespace game {

/// Call once at start-up, after the engine's types (AppSetup::registerTypes). Idempotent.
void RegisterGameTypes();

}  // namespace game
