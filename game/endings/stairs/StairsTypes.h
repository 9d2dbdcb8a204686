// Type registration of game/endings/stairs.
#pragma once

namespace game {

/// The staircase, its points, the spin panel, the gate, the ending and their helpers, and the
/// renderer tint they colour the steps with. Safe to call more than once.
void RegisterStairsTypes();

}  // namespace game
