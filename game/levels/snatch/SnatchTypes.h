// Type registration of game/levels/snatch, and the enums its data files name.
#pragma once

namespace game {

/// A civilian who dances while it waits, or one who stands.
enum class civilType {
    Baby = 0,
    DancingBaby = 1,
};

/// Whether touching a civilian takes what it holds.
enum class stealItem {
    None = 0,
    Item = 1,
};

/// The kinds of snatch-run props in the scene's catalogue.
enum class SnatchType {
    BabyController = 0,
    BabyBasketBall = 1,
    BabyStacker = 2,
    BabyDoll = 3,
    Chicken = 4,
    BeachBall = 5,
    ToyBlocks = 6,
    GiftBox = 7,
    BabyMug = 8,
    BabyCabinet = 9,
    Carrot = 10,
    Rifle = 11,
    Alcohol = 12,
};

/// The civilians and their crowd, the prop catalogue and its spawners, the props, the careers
/// with their gates, items and spawners, and the kiss ending. Registers the runner's and meter's
/// types first, and joins the level controller's `crowd`, `snatchData`, `careerData` and
/// `kissEnding` fields; idempotent.
void RegisterSnatchTypes();

}  // namespace game
