// Type registration of game/levels/stack.
#pragma once

namespace game {

/// Registers the gem and crown levels' components, structs and enums (once; later calls do nothing).
void RegisterStackTypes();

}  // namespace game
