// The idle market walked by the bot: it buys what the coins cover, standing on each pad until the
// stall opens, and leaves through the exit gate for the next game scene.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"
#include "game/bot/Peek.h"
#include "game/core/GameData.h"
#include "game/idle/IdleManager.h"
#include "game/idle/UnlockStall.h"
#include "tests/scenarios/Session.h"

namespace game::testing {
namespace {

// Sends the bot through the idle market and compares what it spent with what the save store and
// analytics recorded. Each test opens the scene, steps it for 0.1 seconds and copies the stalls'
// names and prices into plain values. It then runs until the bot has left for the next scene.
// Those names complete the stored keys, so the copies are what the later checks look up.
struct StallInfo {
    std::string name;
    int price = 0;
};

// The market's stalls in scene order, with the names that key their stored values.
std::vector<StallInfo> Stalls(Session& s) {
    std::vector<StallInfo> out;
    for (engine::GameObject* o : bot::ObjectsWith(s.world(), "UnlockStall")) {
        UnlockStall* stall = o->GetComponent<UnlockStall>();
        out.push_back({stall->StoreName(), stall->TotalPrice()});
    }
    return out;
}

TEST(MarketScenario, AFirstVisitBuysTheStarterStallAndLeavesThroughTheGate) {
    Session s(BotPolicy::Good);
    GameData::SetLevelNo(2);
    s.Open("Idle Part");
    s.RunSeconds(0.1f);
    const std::vector<StallInfo> stalls = Stalls(s);
    ASSERT_FALSE(stalls.empty());
    const StallInfo starter = stalls.front();

    EXPECT_EQ(s.RunUntilSceneLeaves(60.0f), "Snatch Run") << s.Trace();
    EXPECT_EQ(IdleManager::UnlockCount(), 1);
    // No coins are set in this test, so the expected balance starts from kCoinFloor and only the
    // starter's price comes off it.
    EXPECT_EQ(GameData::Coins(), IdleManager::kCoinFloor - starter.price) << "paid the starter stall from the floor";
    // The fallback of -1 tells a price paid down to 0 from a key that was never stored.
    EXPECT_EQ(s.store().GetInt("RemaningPrice_" + starter.name, -1), 0);
    EXPECT_EQ(s.store().GetInt("IsTotalPriceSet_" + starter.name), 1);
    // Starts at 1 because entry 0 is the starter stall, which was bought; the others must still
    // owe their full price.
    for (std::size_t i = 1; i < stalls.size(); ++i)
        EXPECT_EQ(s.store().GetInt("RemaningPrice_" + stalls[i].name), stalls[i].price) << stalls[i].name << " untouched";
    EXPECT_EQ(s.Customs("Extras"), std::vector<std::string>{"Idle " + starter.name + "_Unlocked"});
    s.RunSeconds(10.0f);  // the exit's interstitial is reported once it shows
    EXPECT_EQ(CountOf(s.Customs("Ads"), "interstitial Idle_End"), 1);
    EXPECT_EQ(s.bot().stats().stallsBought, 1);
}

TEST(MarketScenario, WithCoinsToSpareItBuysEveryStallItCanAffordThenLeaves) {
    struct Case {
        const char* what;
        int coins;
        bool buy;
    };
    for (const Case& c : {Case{"rich", 1000000, true}, Case{"told not to buy", 1000000, false}}) {
        SCOPED_TRACE(c.what);
        BotOptions options;
        options.buyStalls = c.buy;
        Session s(options);
        // Stored before the scene opens, so the market starts with one unlock already counted. The
        // exit expected below is then Game 1, not Snatch Run as on the first visit.
        engine::Platform::Store().SetInt("UnlockCount", 1);
        GameData::SetCoins(c.coins);
        s.Open("Idle Part");
        s.RunSeconds(0.1f);
        const std::vector<StallInfo> stalls = Stalls(s);
        int total = 0;
        for (const StallInfo& stall : stalls) total += stall.price;

        EXPECT_EQ(s.RunUntilSceneLeaves(240.0f), "Game 1") << s.Trace();
        EXPECT_EQ(GameData::Coins(), c.buy ? c.coins - total : c.coins);
        // The count begins at the 1 stored above and grows by one for each stall: four stalls
        // bought would give 5, and with buying turned off it stays 1.
        EXPECT_EQ(IdleManager::UnlockCount(), c.buy ? 1 + static_cast<int>(stalls.size()) : 1);
        for (const StallInfo& stall : stalls)
            EXPECT_EQ(s.store().GetInt("RemaningPrice_" + stall.name), c.buy ? 0 : stall.price) << stall.name;
        EXPECT_EQ(static_cast<int>(s.Customs("Extras").size()), c.buy ? static_cast<int>(stalls.size()) : 0);
    }
}

TEST(MarketScenario, AStallTheCoinsDoNotCoverIsLeftAlone) {
    Session s(BotPolicy::Good);
    // This first opening only serves to learn the stalls' names, which are needed to write their
    // stored prices before the market is opened again.
    s.Open("Idle Part");
    s.RunSeconds(0.1f);
    std::vector<StallInfo> stalls = Stalls(s);
    // A later visit: the starter stall was bought on the first.
    engine::Platform::Store().SetInt("UnlockCount", 1);
    s.store().SetInt("RemaningPrice_" + stalls.front().name, 0);
    // The starter is now marked as paid, so it is taken out before the cheapest remaining price is
    // looked for.
    stalls.erase(stalls.begin());
    s.Open("Idle Part");
    s.RunSeconds(0.1f);
    const int cheapest = std::min_element(stalls.begin(), stalls.end(), [](auto& a, auto& b) { return a.price < b.price; })->price;
    // Checks the condition the test rests on: if the coins covered even the cheapest stall, a bot
    // that bought it would be behaving correctly.
    ASSERT_GT(cheapest, GameData::Coins()) << "the market's floor buys no stall beyond the starter";
    const int coins = GameData::Coins();

    EXPECT_EQ(s.RunUntilSceneLeaves(60.0f), "Game 1") << s.Trace();
    EXPECT_EQ(GameData::Coins(), coins);
    EXPECT_EQ(IdleManager::UnlockCount(), 1);
    EXPECT_TRUE(s.Customs("Extras").empty());
}

}  // namespace
}  // namespace game::testing
