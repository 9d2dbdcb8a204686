// The coin fly-out: a burst of pooled coin icons that pop up around the generator's place on the
// screen and fly to a target (the coin counter unless the caller names another). The coins
// themselves are counted by whoever earns them; the burst only shows it.
//
// The pool is made once from `coin1` when the generator first runs; a coin is busy while shown.
// Bursts may overlap and share the pool; a burst that finds no free coin ends early. Devices
// with 2 GB of memory or less show no burst at all.
#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/core/LevelParts.h"

namespace engine {
template <class C>
class TypeBuilder;
}

namespace game {

class MoveCoins;

class CoinsGenerator : public CoinsGeneratorBase {
public:
    /// The fly-to target when the caller names none.
    engine::Ref<engine::GameObject> endingPosition;
    /// The coin icon the pool is copied from.
    engine::Ref<MoveCoins> coin1;
    /// Seconds before the first coin of a burst. 0 by default.
    float InitDelay = 0.0f;
    /// Half-width of each coin's random start offset around the generator, in canvas units. 5 by default.
    float randomDifference = 5.0f;
    /// Seconds before each coin of a burst. 0.125 by default.
    float waitInGenerate = 0.125f;
    /// Coins in a burst asked with -1; an explicit count replaces it for later bursts too. 10 by default.
    int totalNumOfCoins = 10;
    /// The pool. Its length in data is the pool's size (entries may be null); the slots are
    /// filled with copies of coin1 when the generator first runs.
    std::vector<engine::Ref<MoveCoins>> PollingArray;

    /// Shows a burst of `Coins` icons (-1: totalNumOfCoins) flying to `temp` (null: endingPosition).
    void Generate(engine::Ref<engine::GameObject> temp, int Coins) override;
    /// Generate(no target, Coins), for buttons, scene events and scripts.
    void GenerateCount(int Coins) { Generate(nullptr, Coins); }
    /// The first pool coin that is hidden, or null when all are busy.
    MoveCoins* getFromPool() const;

    void Start() override;

    static void Reflect(engine::TypeBuilder<CoinsGenerator>& t);

private:
    void BuildPool();
    void ReclaimStrandedCoins();
    engine::Routine Burst(engine::Ref<engine::GameObject> target, int count);

    bool poolBuilt_ = false;
};

}  // namespace game
