// The kinds of level. Every game scene is of one kind, which decides the ending it hands over to
// at the finish line.
#pragma once

namespace game {

enum class LevelType {
    BrideMakeOver = 0,
    WeddingMakeOver = 1,
    BabyRaise = 2,
    SnatchRun = 3,
    CareerSelection = 4,
    BabyMakeOver = 5,
    RoomDecor = 6,
    GemStack = 7,
    CrownStack = 8,
};

}  // namespace game
