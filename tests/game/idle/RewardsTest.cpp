// Reward pads: the bar, the rewarded-ad request, cash and item payouts, and the stored look.
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "game/core/GameData.h"
#include "game/idle/CashOnReward.h"
#include "game/idle/ItemToUpgrade.h"
#include "game/idle/RewardBtn.h"
#include "tests/game/idle/MarketFixture.h"

namespace game::testing {
namespace {

// Stands the character on the cash and fountain pads and follows the bar, the ad request and the
// payout. Standing raises the pad's `t`; once it passes 1 the pad reports the request, and RunAds
// then lets the ad play and the reward arrive. The constructor stores an unlock count before any
// scene opens, because the pads depend on it at load. Fountain tests also set the stored look
// index before opening, for the same reason.
class RewardsTest : public MarketTest {
protected:
    RewardsTest() { store().SetInt("UnlockCount", 1); }  // every pad is out

    // A wrong path and an object without the component both throw, so a mistake in a test shows up
    // as a message and not as a null access.
    RewardBtn& pad(const std::string& path) {
        engine::GameObject* o = Find(path);
        RewardBtn* p = o ? o->GetComponent<RewardBtn>() : nullptr;
        if (!p) throw std::runtime_error("no reward pad at " + path);
        return *p;
    }
    // Returns the look counted from 0 although the objects are named from 1, so "Look 1" gives 0.
    // The result is -1 when no look is shown, and two looks at once fail the test.
    int ShownLook() {
        int shown = -1;
        for (int i = 0; i < 3; ++i)
            if (Shown("Fountain Corner/Fountain/Look " + std::to_string(i + 1))) {
                EXPECT_EQ(shown, -1) << "more than one look is shown";
                shown = i;
            }
        return shown;
    }
};

TEST_F(RewardsTest, LeavingAHalfFilledPadAsksForNothingAndDrainsThreeTimesAsFast) {
    OpenMarket();
    RewardBtn& cash = pad("Cash Corner/Cash Pad");
    StandOn("Cash Corner/Cash Pad");
    // The bar gains about 1.5 a second, so half a second brings it to about 0.75, short of the 1
    // that asks for an ad.
    tw.RunSeconds(0.5f);
    StepOff();
    tw.Step();
    ASSERT_FALSE(cash.flag);
    const float left = cash.t;
    EXPECT_NEAR(left, 0.75f, 0.06f);
    EXPECT_NEAR(cash.FillBar->fillAmount(), left, 1e-5f);
    // The bar drains at 3 a second: 0.75 lasts 0.25 s. The first check falls 0.05 s before the end
    // and the second 0.02 s after it.
    tw.RunSeconds(left / 3.0f - 0.05f);
    EXPECT_GT(cash.FillBar->fillAmount(), 0.0f);
    tw.RunSeconds(0.07f);
    // Exactly zero, so the last drain step must stop at 0 and not run below it.
    EXPECT_EQ(cash.t, 0.0f);
    EXPECT_EQ(cash.FillBar->fillAmount(), 0.0f);
    EXPECT_TRUE(IdleExtras().empty());
    // Gives a pending request the chance to play, so the count of zero shows that none was made.
    RunAds();
    EXPECT_EQ(AdsShown(engine::AdKind::Rewarded), 0);
}

TEST_F(RewardsTest, AFullBarAsksOnceAndAWatchedAdPaysTheCashAndEmptiesTheBar) {
    OpenMarket({.cashAmount = 250});
    GameData::SetCoins(1200);
    RewardBtn& cash = pad("Cash Corner/Cash Pad");
    StandOn("Cash Corner/Cash Pad");
    // At about 1.5 a second the bar passes 1 after roughly 0.67 s, so 0.7 s is just enough for one
    // request.
    tw.RunSeconds(0.7f);
    EXPECT_GT(cash.t, 1.0f);
    EXPECT_EQ(IdleExtras(), (std::vector<std::vector<std::string>>{{"Idle", "CashPileRewarded"}}))
        << "reported when the ad is asked for";
    RunAds();
    EXPECT_EQ(AdPlacements(), std::vector<std::string>{"rewarded Idle_CashPile"});
    EXPECT_EQ(GameData::Coins(), 1450);
    EXPECT_EQ(cash.t, 0.0f);
    EXPECT_FALSE(cash.flag) << "a new request needs a new step onto the pad";
    EXPECT_EQ(cash.FillBar->fillAmount(), 0.0f);

    // This would be time for several fills. The cleared `flag` keeps the bar from filling again
    // while the character stays put.
    tw.RunSeconds(2.0f);
    EXPECT_EQ(IdleExtras().size(), 1u) << "standing on asks no more";
    StepOff();
    // The pad has to notice the departure before the character returns, otherwise it would count
    // as one long stay.
    tw.Step(2);
    StandOn("Cash Corner/Cash Pad");
    tw.RunSeconds(0.7f);
    RunAds();
    EXPECT_EQ(GameData::Coins(), 1700) << "the cash can be taken again";
}

TEST_F(RewardsTest, AnAdThatIsNotWatchedPaysNothingAndThePadStaysFullUntilLeft) {
    OpenMarket();
    // The player closes every ad at once.
    engine::HeadlessAdPresenter closesEarly([] { return engine::Time::realtimeAsDouble(); }, 0.0f);
    // The watch time is zero, so each ad ends unwatched as soon as it is shown.
    world().Module<engine::Platform>().ads().SetPresenter(&closesEarly);
    const int before = GameData::Coins();
    RewardBtn& cash = pad("Cash Corner/Cash Pad");
    StandOn("Cash Corner/Cash Pad");
    tw.RunSeconds(0.7f);
    RunAds();
    ASSERT_EQ(closesEarly.shown().size(), 1u);
    EXPECT_EQ(closesEarly.shown()[0].watched, false);
    EXPECT_EQ(GameData::Coins(), before);
    EXPECT_GT(cash.t, 1.0f);
    StepOff();
    // From a little over 1 at 3 a second the bar needs about 0.35 s to empty.
    tw.RunSeconds(0.5f);
    EXPECT_EQ(cash.t, 0.0f);
    // The presenter is a local of this test, so the ad service has to let go of it before the test
    // returns.
    world().Module<engine::Platform>().ads().SetPresenter(nullptr);
}

TEST_F(RewardsTest, AnItemShowsItsStoredLookAndHidesItsPadAtTheLast) {
    struct Case {
        int stored;
        int look;
        bool pad;
    };
    // There are three looks, 0 to 2. An index past the end shows the last one, so 7 behaves like
    // 2, and the pad goes away there because nothing is left to upgrade to.
    for (const Case& c : {Case{0, 0, true}, Case{1, 1, true}, Case{2, 2, false}, Case{7, 2, false}}) {
        SCOPED_TRACE(::testing::Message() << "stored index " << c.stored);
        store().SetInt("ItemToUnlock_Fountain", c.stored);
        OpenMarket();
        EXPECT_EQ(ShownLook(), c.look);
        EXPECT_EQ(Shown("Fountain Corner/Fountain Pad"), c.pad);
    }
}

TEST_F(RewardsTest, AWatchedAdAdvancesTheItemAndStoresItsLook) {
    store().SetInt("ItemToUnlock_Fountain", 1);
    OpenMarket();
    StandOn("Fountain Corner/Fountain Pad");
    tw.RunSeconds(0.7f);
    // The third piece is the index at the time of the request, so it reads 1 although the ad then
    // moves the item to 2.
    EXPECT_EQ(IdleExtras(), (std::vector<std::vector<std::string>>{{"Idle", "FountainRewarded", "1"}}));
    RunAds();
    EXPECT_EQ(AdPlacements(), std::vector<std::string>{"rewarded Idle_Fountain"});
    EXPECT_EQ(store().GetInt("ItemToUnlock_Fountain"), 2);
    EXPECT_EQ(ShownLook(), 2);
    EXPECT_FALSE(Shown("Fountain Corner/Fountain Pad")) << "the last look has no further upgrade";

    Reopen();
    EXPECT_EQ(ShownLook(), 2) << "the look survives the visit";
}

TEST_F(RewardsTest, ResetDataGoesBackToTheFirstLook) {
    // Starts from the last look, where the pad is hidden, so the reset has to bring the pad back
    // as well.
    store().SetInt("ItemToUnlock_Fountain", 2);
    OpenMarket();
    Find("Fountain Corner/Fountain")->GetComponent<ItemToUpgrade>()->ResetData();
    EXPECT_EQ(store().GetInt("ItemToUnlock_Fountain"), 0);
    EXPECT_EQ(ShownLook(), 0);
    EXPECT_TRUE(Shown("Fountain Corner/Fountain Pad"));
}

}  // namespace
}  // namespace game::testing
