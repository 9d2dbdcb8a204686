/*
 * Answers a request for coins with a routine that releases pool icons one at a time. Generate
 * settles target and count, sees that the pool exists, frees stranded icons and starts Burst,
 * which shows a hidden icon, aims it and calls its Move. A landed icon hides itself, and that
 * alone makes it free again, so overlapping bursts need no other bookkeeping.
 */
#include "game/meta/CoinsGenerator.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Reflection.h"
#include "game/ads/AdsManager.h"
#include "game/meta/MoveCoins.h"

namespace game {

void CoinsGenerator::Start() { BuildPool(); }

void CoinsGenerator::BuildPool() {
    if (poolBuilt_) return;
    // Set before the coin1 test, so a missing coin1 is reported once and not tried again.
    poolBuilt_ = true;
    if (!coin1) {
        if (!PollingArray.empty())
            engine::Log::Warning("coin generator '" + transform().path() + "' has no coin1 to fill its pool from");
        return;
    }
    for (auto& slot : PollingArray) {
        MoveCoins* copy = engine::Instantiate(*coin1, &transform());
        if (!copy) continue;
        copy->gameObject().SetActive(false);
        slot = copy;
    }
}

void CoinsGenerator::Generate(engine::Ref<engine::GameObject> temp, int Coins) {
    if (AdsManager::IsLowMemoryDevice()) return;
    if (!temp) temp = endingPosition;
    // Stored before the active check, so a hidden generator still remembers it: after 3, a call
    // with -1 asks for 3.
    if (Coins != -1) totalNumOfCoins = Coins;
    // A burst asked before the generator's first frame still finds its pool.
    BuildPool();
    if (!isActiveAndEnabled()) return;
    ReclaimStrandedCoins();
    StartRoutine(Burst(temp, totalNumOfCoins));
}

void CoinsGenerator::ReclaimStrandedCoins() {
    // A generator hidden mid-burst (a panel closed) leaves its flying coins shown with no flight:
    // without this they would hang on screen and stay busy for good.
    for (const auto& coin : PollingArray)
        if (coin && coin->gameObject().activeSelf() && !coin->flying()) coin->gameObject().SetActive(false);
}

MoveCoins* CoinsGenerator::getFromPool() const {
    for (const auto& coin : PollingArray)
        if (coin && !coin->gameObject().activeSelf()) return coin.get();
    return nullptr;
}

engine::Routine CoinsGenerator::Burst(engine::Ref<engine::GameObject> target, int count) {
    co_await engine::Wait(InitDelay);
    for (int i = 0; i < count; ++i) {
        // With the defaults, coin i appears about 0.125 * (i + 1) s in, the tenth at 1.25 s.
        co_await engine::Wait(waitInGenerate);
        MoveCoins* coin = getFromPool();
        if (!coin) co_return;  // every coin is flying: fewer icons, the coins are counted anyway
        // No wait separates this from Move, so ReclaimStrandedCoins cannot catch a coin that is
        // shown but not yet flying.
        coin->gameObject().SetActive(true);
        if (target) coin->target = target;
        const float x = engine::Random::Range(-randomDifference, randomDifference);
        const float y = engine::Random::Range(-randomDifference, randomDifference);
        coin->Move(glm::vec3(x, y, 0.0f));
    }
}

void CoinsGenerator::Reflect(engine::TypeBuilder<CoinsGenerator>& t) {
    // Data reaches GenerateCount under the name Generate, so it passes only a count.
    t.Field("endingPosition", &CoinsGenerator::endingPosition)
        .Field("coin1", &CoinsGenerator::coin1)
        .Field("InitDelay", &CoinsGenerator::InitDelay)
        .Field("randomDifference", &CoinsGenerator::randomDifference)
        .Field("waitInGenerate", &CoinsGenerator::waitInGenerate)
        .Field("totalNumOfCoins", &CoinsGenerator::totalNumOfCoins)
        .Field("PollingArray", &CoinsGenerator::PollingArray)
        .Method("Generate", &CoinsGenerator::GenerateCount);
}

}  // namespace game
