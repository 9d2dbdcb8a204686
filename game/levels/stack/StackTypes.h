// Type registration of game/levels/stack.
#pragma once

namespace game {

/// Registers the gem level's components, structs and enums (once; later calls do nothing).
void RegisterStackTypes();

}  // namespace game
