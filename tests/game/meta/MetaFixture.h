// A world with the game's types registered, objects built from JSON snippets into the active
// scene, and a fresh shared coin counter state for every test.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Core.h"
#include "engine/platform/AdPresenter.h"
#include "tests/support/TestWorld.h"

namespace game {
class CoinsGenerator;
class MoveCoins;
}  // namespace game

namespace game::testing {

class MetaTest : public ::testing::Test {
protected:
    MetaTest();
    ~MetaTest() override;

    /// Builds `json` (one object or an array) into the active scene; fails the test on errors.
    std::vector<engine::GameObject*> Build(const std::string& json);
    /// An object by path from a root ("Canvas/Coins/Count"); fails the test when missing.
    engine::GameObject* Path(const std::string& path);
    /// Reports the device's memory as `mb`.
    void SetDeviceMemory(int mb);
    /// A fresh ad service whose networks never fill: nothing loaded, nothing to come.
    void NoAdFill();
    /// Ads from now on are closed by the player `seconds` after they appear (no reward unless
    /// the ad is that short).
    void CloseAdsAfter(float seconds);

    engine::testing::TestWorld tw;

private:
    std::unique_ptr<engine::HeadlessAdPresenter> closingPresenter_;
};

/// The project's own scenes: the assets folder loaded, and a game scene opened by name.
class SceneTest : public MetaTest {
protected:
    SceneTest();
    /// Opens `name` and steps until it is the active scene with its first frame run.
    void Open(const std::string& name);
};

/// Pool coins shown right now.
int BusyCoins(const CoinsGenerator& generator);

/// Watches a generator's pool frame by frame and counts the coins that set off (hidden to shown).
class FlightCounter {
public:
    explicit FlightCounter(const CoinsGenerator& generator);
    /// Samples the pool; call once after every frame.
    void Sample();
    /// Steps `tw` for `seconds`, sampling after each frame.
    void Run(engine::testing::TestWorld& tw, float seconds);

    int flights = 0;
    int mostAtOnce = 0;

private:
    const CoinsGenerator& generator_;
    std::vector<bool> shown_;
};

/// A canvas (1080 x 1920 on a 1080 x 1920 screen) with a coin counter at the top right and a
/// generator at the centre whose pool holds `poolSize` copies of an inactive coin template.
/// Paths: Canvas/Counter, Canvas/Other, Canvas/Generator, Canvas/Generator/Coin.
std::string CoinCanvasJson(int poolSize, int totalNumOfCoins = 10, float coinDelay = 0.2f,
                           const std::string& behaviorJson = "");

/// Screen pixels of a UI node's pivot.
glm::vec2 ScreenPoint(engine::GameObject* node);

}  // namespace game::testing
