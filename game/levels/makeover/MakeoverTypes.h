// Type registration of game/levels/makeover.
#pragma once

namespace game {

/// The father choice (DadData, DadSceneHandler) and the bride makeover (BrideMakeOverData,
/// BridePickable, PickableHandlerBride, DressHolder, DressTwin) and the prince ending
/// (PrinceEnding). Registers the meter's types first; idempotent.
void RegisterMakeoverTypes();

}  // namespace game
