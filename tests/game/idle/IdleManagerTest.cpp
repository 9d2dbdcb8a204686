// The market controller: the coin floor, which stalls show, the done control, the guide line,
// the tutorial hint and the two ways out.
#include <gtest/gtest.h>

#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/WorldRenderers.h"
#include "game/core/GameData.h"
#include "game/idle/Gates.h"
#include "game/idle/IdleManager.h"
#include "game/idle/UnlockStall.h"
#include "tests/game/idle/MarketFixture.h"

namespace game::testing {
namespace {

// Adds the live controller and a first purchase made through the pad itself, so payment and unlock
// run their normal course instead of being set by hand.
class IdleManagerTest : public MarketTest {
protected:
    IdleManager& market() {
        // A missing controller throws here, so the test stops with a message instead of
        // dereferencing null.
        IdleManager* m = IdleManager::Instance.get();
        if (!m) throw std::runtime_error("no market controller is registered");
        return *m;
    }
    /// Buys the first stall (priced 500 in the default market) by standing on it.
    void BuyFruitStall() {
        StandOn("Fruit");
        // The unlock comes only after some time on the pad, so the wait must outlast it; a dearer
        // stall may need longer.
        tw.RunSeconds(4.2f);
        ASSERT_TRUE(Find("Fruit")->GetComponent<UnlockStall>()->IsUnlocked);
        // StepOff only moves the transform; the step after it lets the world notice that the pad
        // is empty.
        StepOff();
        tw.Step();
    }
};

TEST_F(IdleManagerTest, ArrivingWithFewCoinsTopsThemUpTo1000) {
    // 999 and 1000 sit on either side of the floor, and 5000 shows that a richer player loses
    // nothing.
    const std::pair<int, int> cases[] = {{300, 1000}, {0, 1000}, {999, 1000}, {1000, 1000}, {5000, 5000}};
    for (const auto& [before, after] : cases) {
        SCOPED_TRACE(::testing::Message() << before << " coins");
        GameData::SetCoins(before);
        OpenMarket();
        EXPECT_EQ(GameData::Coins(), after);
    }
}

TEST_F(IdleManagerTest, TheFirstVisitShowsOnlyTheStarterStallUntilItIsBought) {
    OpenMarket();
    EXPECT_TRUE(Shown("Fruit"));
    for (const char* hidden : {"Bread", "Toys", "Cash Corner/Cash Pad", "Fountain Corner/Fountain Pad"})
        EXPECT_FALSE(Shown(hidden)) << hidden;

    BuyFruitStall();
    for (const char* shown : {"Fruit", "Bread", "Toys", "Cash Corner/Cash Pad", "Fountain Corner/Fountain Pad"})
        EXPECT_TRUE(Shown(shown)) << shown << " is revealed by the first unlock";
    EXPECT_TRUE(Shown("Opening")) << "the opening camera shows the market";
}

TEST_F(IdleManagerTest, LaterVisitsShowEveryStall) {
    // One stored unlock, written before the market opens, stands in for an earlier visit without
    // buying anything.
    store().SetInt("UnlockCount", 1);
    OpenMarket();
    for (const char* shown : {"Fruit", "Bread", "Toys", "Cash Corner/Cash Pad", "Fountain Corner/Fountain Pad"})
        EXPECT_TRUE(Shown(shown)) << shown;
    EXPECT_FALSE(Shown("Guide"));
}

TEST_F(IdleManagerTest, TheDoneControlWaitsForAVisitThatBeganWithAnUnlock) {
    OpenMarket();
    BuyFruitStall();
    // 20 s is well past the 15 s that is enough in a later visit, so it is the visit and not the
    // clock that keeps the control hidden.
    tw.RunSeconds(20.0f);
    EXPECT_FALSE(Shown("HUD/Done")) << "not in the visit of the first unlock";

    Reopen();
    // 14.8 s and then 0.3 s more bracket the 15 s mark: still hidden before it, shown by 15.1 s.
    tw.RunSeconds(14.8f);
    EXPECT_FALSE(Shown("HUD/Done"));
    tw.RunSeconds(0.3f);
    EXPECT_TRUE(Shown("HUD/Done")) << "15 s into a later visit";
}

TEST_F(IdleManagerTest, TheDoneControlLeavesForTheNextGameSceneWithAnInterstitial) {
    store().SetInt("UnlockCount", 2);
    GameData::SetLevelNo(2);
    OpenMarket();
    tw.RunSeconds(15.1f);
    ASSERT_TRUE(Shown("HUD/Done"));
    // Done is anchored to the bottom centre with an offset of (0, 1600), which is (540, 1600) on
    // the 1080-wide canvas.
    Press({540, 1600});
    Release({540, 1600});
    ASSERT_GT(FramesUntilSceneChange(), 0);
    // Level 2 leads to build index 3, which is "Game 3" because "Splash" holds index 0.
    EXPECT_EQ(scenes().activeScene().buildIndex(), 3);
    RunAds();
    EXPECT_EQ(AdPlacements(), std::vector<std::string>{"interstitial Idle_Done"});
}

TEST_F(IdleManagerTest, WalkingIntoTheExitGateTwiceLeavesOnce) {
    // The fade delays the scene change, which leaves time to enter the gate a second time while
    // the first exit is still under way.
    OpenMarket({.fader = true});
    int loads = 0;
    // Subscribed after the market has opened, so that opening is not counted as a load.
    scenes().activeSceneChanged.Subscribe([&](engine::Scene&, engine::Scene&) { ++loads; });
    StandOn("Exit");
    tw.Step();
    StepOff();
    tw.Step();
    StandOn("Exit");
    tw.Step();
    EXPECT_FALSE(Find("Exit")->GetComponent<FinishGate>()->armed);
    tw.RunSeconds(3.0f);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(scenes().activeScene().buildIndex(), 1);
    RunAds();
    EXPECT_EQ(AdPlacements(), std::vector<std::string>{"interstitial Idle_End"});
}

TEST_F(IdleManagerTest, TheGuideLineLeadsFromTheStarterStallToThePlayerOnTheFirstVisit) {
    OpenMarket({.stalls = {{"Fruit", 500, {3, 0, 6}}, {"Bread", 800, {6, 0, 6}}}});
    engine::GameObject* guide = Find("Guide");
    ASSERT_TRUE(guide->activeInHierarchy());
    EXPECT_EQ(guide->transform().position(), glm::vec3(3, 0.05f, 6)) << "at the stall's x and z, at its own height";

    // Relative to the guide at (3, 0.05, 6), the line's end is (1 - 3, 1 + 0.4 - 0.05, -2 - 6) =
    // (-2, 1.35, -8).
    player().transform().SetPosition({1, 1, -2});
    tw.Step();
    const auto& line = *guide->GetComponent<engine::LineRenderer>();
    const glm::vec3 end = line.positions[1];
    EXPECT_NEAR(end.x, -2.0f, 1e-4f);
    EXPECT_NEAR(end.y, 1.35f, 1e-4f) << "0.4 above the player, in the line's own space";
    EXPECT_NEAR(end.z, -8.0f, 1e-4f);
    EXPECT_NEAR(market().mat->GetTextureOffset("_MainTex").x, engine::Time::realtimeSinceStartup(), 0.02f)
        << "the texture scrolls one width per second";

    StandOn("Fruit");
    tw.Step(2);
    EXPECT_FALSE(guide->activeInHierarchy()) << "hidden while the player is on the pad";
    StepOff();
    tw.Step(2);
    EXPECT_TRUE(guide->activeInHierarchy());

    BuyFruitStall();
    EXPECT_FALSE(guide->activeInHierarchy()) << "gone after the first unlock";
}

TEST_F(IdleManagerTest, TheTutorialHintGoesAtTheFirstTouch) {
    OpenMarket();
    tw.RunSeconds(2.0f);
    EXPECT_TRUE(Shown("HUD/Tutorial"));
    // No release follows, so the hint has to react to the press itself.
    Press({540, 600});
    EXPECT_FALSE(Shown("HUD/Tutorial"));
}

// The memory size is read once per run, so each device is a run of its own.
class MarketFogTest : public MarketTest, public ::testing::WithParamInterface<std::pair<int, bool>> {};

TEST_P(MarketFogTest, FogOnlyOnDevicesWithMoreThan2Gigabytes) {
    const auto [mb, fog] = GetParam();
    // Set before the market opens, because the fog choice is made from the memory size while it
    // opens.
    world().Module<engine::Platform>().systemInfo() = engine::SystemInfo::Fixed(mb);
    OpenMarket();
    EXPECT_EQ(engine::RenderSystem::Current().settings.fog, fog);
}

// 2100 and 2048 bracket the limit: exactly 2048 MB still gets no fog.
INSTANTIATE_TEST_SUITE_P(Devices, MarketFogTest,
                         ::testing::Values(std::pair{4096, true}, std::pair{2100, true}, std::pair{2048, false},
                                           std::pair{1024, false}));

}  // namespace
}  // namespace game::testing
