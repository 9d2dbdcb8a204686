// Paying coins into stalls: the wait on the pad, the pace, running out of coins, the stored
// progress and the opening.
#include <gtest/gtest.h>

#include "engine/data/SceneEvent.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameData.h"
#include "game/idle/IdleManager.h"
#include "game/idle/UnlockStall.h"
#include "tests/game/idle/MarketFixture.h"

namespace game::testing {
namespace {

// Stands the character on a stall's pad and checks how coins move from the purse into the stall.
// After a wait of 1.5 s the payment lowers the coins and the remaining price together; at zero the
// stall opens, swaps its locked part for its wares and raises OnUnlock. Progress is stored under
// keys built from the wares' name, such as "Fruit Wares", and not from the stall's. A stored price
// wins over the scene's, so tests that open several scenes clear the store first.
class UnlockStallTest : public MarketTest {
protected:
    // Throws for a missing object or component. Call it again after a reopen, since the earlier
    // reference belongs to the scene before.
    UnlockStall& stall(const std::string& name) {
        engine::GameObject* o = Find(name);
        UnlockStall* s = o ? o->GetComponent<UnlockStall>() : nullptr;
        if (!s) throw std::runtime_error("no stall " + name);
        return *s;
    }
    /// Seconds from stepping onto the pad until the stall opens (-1 if it does not within `limit`).
    float SecondsUntilOpen(UnlockStall& s, float limit) {
        // The count starts at the call, so a caller has to add the time already spent on the pad.
        // The result is accurate to one frame.
        const float start = engine::Time::time();
        while (engine::Time::time() - start < limit) {
            tw.Step();
            if (s.IsUnlocked) return engine::Time::time() - start;
        }
        return -1.0f;
    }
};

// The seconds include the 1.5 s wait before the first coin is taken.
struct PaceCase {
    int price;
    float seconds;  // from stepping on to the opening
};

TEST_F(UnlockStallTest, PaymentStartsAfterTheWaitAndRunsAtAFifthOfThePaceBasePerSecond) {
    // A small price drains at 200 coins per second; 1000 or more is paid off in about 5 s.
    const PaceCase cases[] = {{500, 4.0f}, {200, 2.5f}, {3000, 6.5f}};
    // The rate is a fifth of the price or of 1000, whichever is larger. A price of 500 pays 200 a
    // second: 2.5 s and the wait make 4 s. A price of 200 takes 1 s, 2.5 s in all. A price of 3000
    // pays 600 a second: 5 s and the wait make 6.5 s.
    for (const PaceCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "price " << c.price);
        // Without this the price stored by the previous case would replace the one given to the
        // new scene.
        store().DeleteAll();
        OpenMarket({.stalls = {{"Fruit", c.price, {0, 0, 6}}}});
        GameData::SetCoins(10000);
        UnlockStall& s = stall("Fruit");
        StandOn("Fruit");
        tw.RunSeconds(1.5f);
        EXPECT_EQ(GameData::Coins(), 10000) << "nothing is taken in the first 1.5 s";
        const float opened = SecondsUntilOpen(s, 10.0f);
        ASSERT_GT(opened, 0.0f) << "the stall never opened";
        EXPECT_NEAR(1.5f + opened, c.seconds, 0.1f);
        EXPECT_EQ(GameData::Coins(), 10000 - c.price);
        EXPECT_EQ(s.RemainigPriceToUnlock, 0);
        EXPECT_EQ(store().GetInt("RemaningPrice_Fruit Wares"), 0);
    }
}

TEST_F(UnlockStallTest, OpeningShowsTheWaresAndTellsTheMarket) {
    OpenMarket();
    UnlockStall& s = stall("Fruit");
    int raised = 0;
    // Added before the character steps on, so that the count covers the whole payment and a second
    // raise would show.
    s.OnUnlock.AddListener([&] { ++raised; });
    EXPECT_TRUE(Shown("Fruit/Locked"));
    EXPECT_FALSE(Shown("Fruit/Fruit Wares"));
    StandOn("Fruit");
    // A price of 500 opens after about 4 s, which leaves 0.2 s to spare.
    tw.RunSeconds(4.2f);

    ASSERT_TRUE(s.IsUnlocked);
    EXPECT_EQ(raised, 1);
    EXPECT_FALSE(Shown("Fruit/Locked"));
    EXPECT_TRUE(Shown("Fruit/Fruit Wares"));
    EXPECT_EQ(IdleManager::UnlockCount(), 1);
    EXPECT_EQ(IdleExtras(), (std::vector<std::vector<std::string>>{{"Idle", "Fruit Wares_Unlocked"}}));
    const std::vector<std::string> sounds = Sounds();
    // Other sounds may play during the payment; the opening sound has to play exactly once.
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "Upgrade@1.0"), 1) << ::testing::PrintToString(sounds);

    // The character is still on the pad, and 1000 less the price of 500 leaves 500 that must stay
    // untouched.
    tw.RunSeconds(2.0f);
    EXPECT_EQ(GameData::Coins(), 500) << "an open stall takes nothing more";
}

TEST_F(UnlockStallTest, ShortOfCoinsPaysWhatThereIsAndKeepsTheRestForTheNextVisit) {
    // 302 is no whole number of 4-coin steps: the last step takes only what is left.
    for (const int coins : {300, 302}) {
        SCOPED_TRACE(::testing::Message() << coins << " coins");
        store().DeleteAll();
        OpenMarket({.stalls = {{"Fruit", 5000, {0, 0, 6}}}});
        // Set after opening because the fixture gives a new market its own starting coins.
        GameData::SetCoins(coins);
        StandOn("Fruit");
        tw.RunSeconds(4.0f);
        EXPECT_EQ(GameData::Coins(), 0);
        // Coins and price move one for one, so 302 coins leave 4698 to pay.
        EXPECT_EQ(stall("Fruit").RemainigPriceToUnlock, 5000 - coins);
        EXPECT_FALSE(stall("Fruit").IsUnlocked);

        Reopen();
        UnlockStall& again = stall("Fruit");
        EXPECT_EQ(again.RemainigPriceToUnlock, 5000 - coins);
        // The total stays at the full price after a partial payment; a reopened stall must not
        // take the remainder as its new price.
        EXPECT_EQ(again.TotalPrice(), 5000);
        EXPECT_EQ(again.PrizeTxt->text, std::to_string(coins) + "/5000");
        // Despite the key's name the value is a fraction from 0 to 1: 300 of 5000 is stored as
        // 0.06.
        EXPECT_NEAR(store().GetFloat("UnlockPercent_Fruit Wares"), coins / 5000.0f, 1e-4f);
        EXPECT_TRUE(Shown("Fruit/Locked"));
    }
}

TEST_F(UnlockStallTest, SteppingOffBeforeTheWaitTakesNothingAndTheWaitStartsAgain) {
    OpenMarket();
    GameData::SetCoins(2000);
    StandOn("Fruit");
    tw.RunSeconds(1.4f);
    StepOff();
    tw.Step(2);
    EXPECT_EQ(stall("Fruit").time, 0.0f);
    StandOn("Fruit");
    // Both stays together last 2.8 s, well past the wait, so untouched coins prove that the first
    // stay does not count. Another 0.3 s takes this stay to 1.7 s and the payment begins.
    tw.RunSeconds(1.4f);
    EXPECT_EQ(GameData::Coins(), 2000);
    tw.RunSeconds(0.3f);
    EXPECT_LT(GameData::Coins(), 2000);
}

TEST_F(UnlockStallTest, AStallPricedZeroOpensAtStartWithoutTakingCoins) {
    // The second stall keeps an ordinary price, so the scene holds one open and one locked stall.
    OpenMarket({.stalls = {{"Free", 0, {0, 0, 6}}, {"Fruit", 500, {6, 0, 6}}}});
    EXPECT_TRUE(stall("Free").IsUnlocked);
    EXPECT_TRUE(Shown("Free/Free Wares"));
    EXPECT_FALSE(Shown("Free/Locked"));
    EXPECT_EQ(GameData::Coins(), 1000);
    EXPECT_EQ(IdleManager::UnlockCount(), 0) << "opening at start is not an unlock";
}

TEST_F(UnlockStallTest, StoredProgressShowsPaidOverTotal) {
    store().SetInt("Fruit Wares", 2000);
    store().SetInt("RemaningPrice_Fruit Wares", 500);
    // This mark makes the stall use the stored prices; the two values above are a total of 2000
    // with 500 still to pay.
    store().SetInt("IsTotalPriceSet_Fruit Wares", 1);
    OpenMarket();  // the scene's price (500) no longer counts
    UnlockStall& s = stall("Fruit");
    EXPECT_EQ(s.RemainigPriceToUnlock, 500);
    ASSERT_TRUE(s.PrizeTxt);
    // The text shows what has been paid: 2000 less 500 is 1500, and 1500 of 2000 fills the border
    // to 0.75.
    EXPECT_EQ(s.PrizeTxt->text, "1500/2000");
    EXPECT_FLOAT_EQ(s.borderFill->fillAmount(), 0.75f);
}

TEST_F(UnlockStallTest, FirstRunStoresTheScenePriceOnce) {
    OpenMarket();
    EXPECT_EQ(store().GetInt("Fruit Wares"), 500);
    // Nothing is paid yet, so the total and the remaining price start out equal.
    EXPECT_EQ(store().GetInt("RemaningPrice_Fruit Wares"), 500);
    EXPECT_EQ(store().GetInt("IsTotalPriceSet_Fruit Wares"), 1);
    EXPECT_EQ(stall("Fruit").PrizeTxt->text, "0/500");
}

TEST_F(UnlockStallTest, ThePadSinksWhileStoodOnAndRisesAfter) {
    OpenMarket();
    engine::GameObject* pad = Find("Fruit/Locked/Pad");
    StandOn("Fruit");
    tw.RunSeconds(0.25f);
    // The height is local to the parent: 0.1 when free and -0.1 when stood on.
    EXPECT_NEAR(pad->transform().localPosition().y, -0.1f, 1e-4f);
    StepOff();
    tw.RunSeconds(0.4f);
    EXPECT_NEAR(pad->transform().localPosition().y, 0.1f, 1e-4f);
}

TEST_F(UnlockStallTest, MoneyBundlesJumpOntoThePadWhilePaying) {
    OpenMarket({.stalls = {{"Fruit", 5000, {0, 0, 6}}}});
    engine::GameObject* pad = Find("Fruit/Locked/Pad");
    StandOn("Fruit");
    tw.RunSeconds(1.5f);
    // Bundles are made children of the pad, so its child count is the number in flight; none may
    // appear during the wait.
    EXPECT_EQ(pad->transform().childCount(), 0u);
    tw.Step(2);
    ASSERT_EQ(pad->transform().childCount(), 1u) << "one bundle as soon as the payment starts";
    tw.RunSeconds(1.0f);
    // One every 0.14 s (eight steps of 0.02 s), each gone after 0.6 s.
    EXPECT_GE(pad->transform().childCount(), 4u);
    EXPECT_LE(pad->transform().childCount(), 5u);
    StepOff();
    // A bundle lives 0.6 s, so even one started in the last paying frame is gone by now.
    tw.RunSeconds(0.7f);
    EXPECT_EQ(pad->transform().childCount(), 0u) << "every bundle is destroyed when its jump ends";
}

}  // namespace
}  // namespace game::testing
