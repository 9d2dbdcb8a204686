// Type registration of game/levels/makeover.
#pragma once

namespace game {

/// The father choice (DadData, DadSceneHandler) and the bride makeover (BrideMakeOverData,
/// BridePickable, PickableHandlerBride, DressHolder, DressTwin), the prince ending
/// (PrinceEnding) and the baby makeover (BabyMakeOverData, BabyOutfitPickable,
/// BabyOutfitSpawner, and GameManager's babyMakeOverData). Registers the meter's types first;
/// idempotent.
void RegisterMakeoverTypes();

}  // namespace game
