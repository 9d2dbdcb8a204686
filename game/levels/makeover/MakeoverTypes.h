// Type registration of game/levels/makeover.
#pragma once

namespace game {

/// The father choice (DadData, DadSceneHandler). Registers the meter's types first; idempotent.
void RegisterMakeoverTypes();

}  // namespace game
