// What each kind of level does at the finish line. Every kind's own module registers its
// hand-over when its types are registered, so the level controller holds no list of kinds:
// adding a kind is the kind's folder, its LevelType value and one Register call there.
//
//   LevelKinds::Register(LevelType::GemStack, [](GameManager& gm) { gm.gemEnding->StartEnding(); });
//
// The controller has hidden the gameplay screen and held the runner (TempStop) before a
// hand-over runs.
#pragma once

#include <functional>

#include "game/core/LevelType.h"

namespace game {

class GameManager;

class LevelKinds {
public:
    using HandOver = std::function<void(GameManager&)>;

    /// Sets (or replaces) the finish-line hand-over of `kind`. At start-up, from the main thread.
    static void Register(LevelType kind, HandOver atFinishLine);
    /// The hand-over of `kind`, or null when no module registered one.
    static const HandOver* AtFinishLine(LevelType kind);
};

/// The meter's fill is below the 0.2 that career and baby-makeover levels need at the line
/// (exactly 0.2 passes); false without a meter.
bool MeterBelowPass(const GameManager& manager);

/// The stairs kinds' hand-over: the runner's trail goes and she stands; then the level fails at
/// the ending when `failsHere`, else the stairs ending starts 1.5 s later.
void HandOverToStairs(GameManager& manager, bool failsHere);

}  // namespace game
