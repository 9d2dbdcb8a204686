// The chest room: amounts rolled each time the panel is shown, the held keys that open chests and
// bank their amounts, the controls that come up once the keys are spent, the rewarded claim,
// closing and reopening, the opening sound, the key bar and track keys, and the way in.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManager.h"
#include "game/core/GameData.h"
#include "game/meta/ChestBoxController.h"
#include "game/meta/CoinsGenerator.h"
#include "game/meta/KeyBar.h"
#include "tests/game/meta/MetaFixture.h"
#include "tests/support/GameCues.h"

namespace game::testing {
namespace {

using Strings = std::vector<std::string>;

// A panel of nine chests (Room/Panel/Chest0..8, each with Closed, Open and Amount), three keys
// (Room/Panel/Keys/Key0..2), Claim, Close, Final, a coin generator with a pool of eight and the
// opening sound.
std::string RoomJson(int minAmount, int maxAmount) {
    // Builds the lists of objects and the matching lists of references side by side. References
    // are full paths from the root, such as "Room/Panel/Chest0/Closed", so renaming an object here
    // means changing its path as well. Entries after the first bring their own leading comma.
    std::string chests, refs, keys, keyRefs;
    for (int i = 0; i < 9; ++i) {
        const std::string n = "Chest" + std::to_string(i), at = "Room/Panel/" + n + "/";
        chests += std::string(i ? ", " : "") + R"({"name": ")" + n + R"(", "children": [
            {"name": "Closed"}, {"name": "Open", "active": false}, {"name": "Amount", "components": [{"type": "Text"}]}]})";
        refs += std::string(i ? ", " : "") + R"({"close": ")" + at + R"(Closed", "open": ")" + at + R"(Open", "amountText": ")" + at + R"(Amount"})";
    }
    for (int i = 0; i < 3; ++i) {
        keys += std::string(i ? ", " : "") + R"({"name": "Key)" + std::to_string(i) + R"("})";
        keyRefs += std::string(i ? ", " : "") + R"("Room/Panel/Keys/Key)" + std::to_string(i) + R"(")";
    }
    // The panel starts inactive and at scale 0.95, so a test decides when the first showing
    // happens. Claim and Close start hidden but Final does not, which leaves it to the controller
    // to hide it on opening. The counter sits outside the panel, so closing the panel does not
    // deactivate the coins' destination. A burst is 5 coins from a pool of 8.
    return R"({"name": "Room", "components": [{"type": "Canvas"}], "children": [
        {"name": "Counter", "components": [{"type": "RectNode", "anchorMin": [1, 1], "anchorMax": [1, 1], "sizeDelta": [80, 80]}]},
        {"name": "Panel", "active": false, "scale": [0.95, 0.95, 0.95], "components": [
            {"type": "RectNode", "sizeDelta": [900, 1400]},
            {"type": "ChestBoxController", "m_Chests": [)" + refs + R"(], "AllKeys": [)" + keyRefs + R"(],
             "minAmount": )" + std::to_string(minAmount) + R"(, "maxAmount": )" + std::to_string(maxAmount) + R"(,
             "ClaimBtn": "Room/Panel/Claim", "CloseBtn": "Room/Panel/Close", "FinalColse": "Room/Panel/Final",
             "coinGen": "Room/Panel/Generator", "_GifSound": "Room/Panel/Sound", "ClaimPlacement": "ChestRoom_Claim"}],
         "children": [)" + chests + R"(,
            {"name": "Keys", "children": [)" + keys + R"(]},
            {"name": "Claim", "active": false}, {"name": "Close", "active": false}, {"name": "Final"},
            {"name": "Sound", "components": [{"type": "GifSound", "GifOpen": "Coin"}]},
            {"name": "Generator", "components": [
                {"type": "RectNode", "sizeDelta": [10, 10]},
                {"type": "CoinsGenerator", "endingPosition": "Room/Counter", "coin1": "Room/Panel/Generator/Coin",
                 "waitInGenerate": 0.1, "totalNumOfCoins": 5, "PollingArray": [null, null, null, null, null, null, null, null]}],
             "children": [{"name": "Coin", "active": false, "components": [
                {"type": "RectNode", "sizeDelta": [60, 60]}, {"type": "MoveCoins", "Delay": 0.3}]}]}]}]})";
}

class ChestRoomTest : public MetaTest {
protected:
    // The player arrives with a full key bar.
    ChestRoomTest() {
        tw.Create("Ads")->AddComponent<AdsManager>();
        GameData::SetKeys(GameData::kMaxKeys);
    }

    // Builds the room on the first call and returns the same one afterwards, so the amounts matter
    // on that first call alone: after Room(100, 101), a plain Room() still has the range 100 to
    // 101. Keys set before the first Show are the ones the panel opens with.
    ChestBoxController& Room(int minAmount = 100, int maxAmount = 1000) {
        if (!room_) {
            Build(RoomJson(minAmount, maxAmount));
            room_ = Path("Room/Panel")->GetComponent<ChestBoxController>();
        }
        return *room_;
    }
    // Activates the panel and runs one frame. Waits measured after it therefore start one frame
    // into the showing.
    void Show() {
        Path("Room/Panel")->SetActive(true);
        tw.Step();
    }
    bool Shown(const std::string& path) { return Path(path)->activeSelf(); }
    std::string Amount(int i) { return Path("Room/Panel/Chest" + std::to_string(i) + "/Amount")->GetComponent<engine::Text>()->text; }
    engine::Platform& platform() { return tw.world().Module<engine::Platform>(); }
    CoinsGenerator& Generator() { return *Path("Room/Panel/Generator")->GetComponent<CoinsGenerator>(); }

private:
    // Cached for the whole test. A test that destroys its rooms builds them itself, so that this
    // pointer is not left dangling.
    ChestBoxController* room_ = nullptr;
};

struct RollCase {
    const char* name;
    int minAmount, maxAmount;
    std::set<int> expected;  // every value the rolls may take, and all of them over many showings
};

// The upper bound is exclusive: 10 to 13 may give 10, 11 or 12. An empty range such as 50 to 50
// must still give 50.
TEST_F(ChestRoomTest, EachShowingRollsNineAmountsFromMinUpToButNotIncludingMax) {
    const RollCase cases[] = {
        {"one value", 100, 101, {100}},
        {"a few values", 10, 13, {10, 11, 12}},
        {"an empty range gives the minimum", 50, 50, {50}},
    };
    for (const RollCase& c : cases) {
        SCOPED_TRACE(c.name);
        ChestBoxController* room = nullptr;
        {
            // Built directly because Room() would keep the first case's range for the later ones.
            auto roots = Build(RoomJson(c.minAmount, c.maxAmount));
            room = roots[0]->transform().Find("Panel")->gameObject().GetComponent<ChestBoxController>();
        }
        std::set<int> seen;
        // Twenty showings of nine chests make 180 rolls. With three equally likely values, the
        // chance that one of them never turns up is negligible, so comparing the whole set is
        // dependable.
        for (int showing = 0; showing < 20; ++showing) {
            // No frame is run here, so the amounts and their texts must be ready as soon as the
            // panel is activated.
            room->gameObject().SetActive(true);
            ASSERT_EQ(room->CashPrice.size(), 9u);
            for (int j = 0; j < 9; ++j) {
                const int amount = room->CashPrice[static_cast<std::size_t>(j)];
                EXPECT_TRUE(c.expected.count(amount)) << amount;
                seen.insert(amount);
                EXPECT_EQ(room->m_Chests[static_cast<std::size_t>(j)].amountText->text, "+" + std::to_string(amount));
            }
            // Hides the panel again; without this the next activation would not be a new showing.
            room->CloseClick();
        }
        EXPECT_EQ(seen, c.expected);
        // Removes the whole room, so the "Room/..." paths of the next case cannot meet the old
        // objects.
        engine::DestroyImmediate(&room->transform().root()->gameObject());
    }
}

TEST_F(ChestRoomTest, ASeededRollIsRepeatableAndAReopeningRollsAgain) {
    Room(100, 1000);
    // Seeded after the room is built and right before the showing, so the nine amounts start from
    // a known point of the generator. Seeding again further down must come just as close to its
    // own showing for the two lists to match.
    engine::Random::InitState(42);
    Show();
    const std::vector<int> first = Room().CashPrice;
    EXPECT_EQ(Amount(0), "+" + std::to_string(first[0]));
    Room().CloseClick();
    Show();
    // The generator is not seeded again here, so this showing carries on from where the first one
    // left it.
    EXPECT_NE(Room().CashPrice, first) << "a new showing, new amounts";
    Room().CloseClick();
    engine::Random::InitState(42);
    Show();
    EXPECT_EQ(Room().CashPrice, first) << "the world's seeded generator rolls them";
}

TEST_F(ChestRoomTest, ClosingShrinksAndHidesThePanelAndReopeningGrowsItBackInAFifthOfASecond) {
    Room();
    Show();
    // Longer than the 0.2 s of growth, so the panel has reached full size.
    tw.RunSeconds(0.3f);
    EXPECT_FLOAT_EQ(Path("Room/Panel")->transform().localScale().x, 1.0f);
    Path("Room/Panel/Close")->SetActive(true);

    Room().CloseClick();
    // Checked without running a frame: closing hides the panel, hides the close control and puts
    // the scale back to 0.95 at once, ready for the next growth.
    EXPECT_FALSE(Shown("Room/Panel"));
    EXPECT_FALSE(Shown("Room/Panel/Close"));
    EXPECT_FLOAT_EQ(Path("Room/Panel")->transform().localScale().x, 0.95f);

    // Switched on by hand so that the reopening has something to hide.
    Path("Room/Panel/Final")->SetActive(true);
    Show();
    EXPECT_FALSE(Shown("Room/Panel/Final")) << "hidden whenever the panel opens";
    // At 0.08 s the growth is under way but unfinished; the further 0.15 s below brings the total
    // to 0.23 s, past its end.
    tw.RunSeconds(0.08f);
    const float midway = Path("Room/Panel")->transform().localScale().x;
    EXPECT_GT(midway, 0.95f);
    EXPECT_LT(midway, 1.0f);
    tw.RunSeconds(0.15f);
    EXPECT_FLOAT_EQ(Path("Room/Panel")->transform().localScale().x, 1.0f);
}

TEST_F(ChestRoomTest, AKeyOpensAChestAndBanksItsAmountAtOnce) {
    GameData::SetCoins(40);
    // The range 100 to 101 makes every chest worth exactly 100, so the coins can be followed by
    // hand: 40, then 140 after one chest and 340 after three.
    Room(100, 101);
    Show();
    Room().ChestClick(4);
    EXPECT_EQ(GameData::Coins(), 140) << "banked in the save store";
    EXPECT_EQ(GameData::Keys(), 2) << "the key is spent in the save store too";
    EXPECT_EQ(Room().KeysLeft(), 2);
    EXPECT_FALSE(Shown("Room/Panel/Keys/Key2")) << "the last key goes first";
    EXPECT_TRUE(Shown("Room/Panel/Chest4/Open"));
    EXPECT_TRUE(Shown("Room/Panel/Chest4/Closed")) << "the lid goes a moment later";
    tw.RunSeconds(0.25f);
    EXPECT_FALSE(Shown("Room/Panel/Chest4/Closed"));
    EXPECT_TRUE(Shown("Room/Panel/Chest3/Closed"));

    // Clicking an open chest must neither pay nor use up a key, which leaves two keys for chests 0
    // and 8.
    Room().ChestClick(4);
    EXPECT_EQ(GameData::Coins(), 140) << "an open chest pays once";
    EXPECT_EQ(Room().KeysLeft(), 2);

    Room().ChestClick(0);
    Room().ChestClick(8);
    EXPECT_EQ(GameData::Coins(), 340);
    Room().ChestClick(1);
    EXPECT_EQ(GameData::Coins(), 340) << "no key left";
    EXPECT_FALSE(Room().IsOpened(1));
    EXPECT_EQ(GameData::Keys(), 0);

    // Capturing starts here, so the log holds messages from the two invalid clicks and nothing
    // earlier. Index 9 is one past the last chest and -1 lies before the first; neither may change
    // the coins.
    engine::testing::LogCapture log;
    Room().ChestClick(9);
    Room().ChestClick(-1);
    EXPECT_EQ(GameData::Coins(), 340);
    EXPECT_TRUE(log.Contains("has no chest 9")) << log.Joined();
}

TEST_F(ChestRoomTest, WithTheLastKeySpentTheClaimComesUpAndTheCloseControlAfterIt) {
    Room();
    Show();
    for (int i = 0; i < 3; ++i) Room().ChestClick(i);
    // The checks bracket the two delays, counted from the last key. The claim appears between 1.4
    // and 1.6 s, and the close control between 4.4 s (1.4 + 0.2 + 2.8) and 4.7 s.
    tw.RunSeconds(1.4f);
    EXPECT_FALSE(Shown("Room/Panel/Claim"));
    tw.RunSeconds(0.2f);
    EXPECT_TRUE(Shown("Room/Panel/Claim"));
    EXPECT_FALSE(Shown("Room/Panel/Close"));
    tw.RunSeconds(2.8f);
    EXPECT_FALSE(Shown("Room/Panel/Close"));
    tw.RunSeconds(0.3f);
    EXPECT_TRUE(Shown("Room/Panel/Close"));

    // New keys take both controls away again, since there are chests to open once more.
    Room().GiveKeys(3);
    EXPECT_FALSE(Shown("Room/Panel/Claim"));
    EXPECT_FALSE(Shown("Room/Panel/Close"));
    EXPECT_EQ(Room().KeysLeft(), 3);
}

TEST_F(ChestRoomTest, AReopenedPanelShutsItsChestsAndWithoutKeysOffersTheControlsAgain) {
    Room();
    Show();
    for (int i = 0; i < 3; ++i) Room().ChestClick(i);
    // Long enough for both controls to have come up before the panel is closed.
    tw.RunSeconds(5.0f);
    Room().CloseClick();
    Show();
    EXPECT_TRUE(Shown("Room/Panel/Chest0/Closed"));
    EXPECT_FALSE(Shown("Room/Panel/Chest0/Open"));
    EXPECT_FALSE(Room().IsOpened(0));
    EXPECT_EQ(Room().KeysLeft(), 0) << "keys are not given back by closing";
    EXPECT_EQ(GameData::Keys(), 0);
    // No chest is clicked after the reopening, so the wait for the close control has to start from
    // the opening itself when no keys are held.
    tw.RunSeconds(4.6f);
    EXPECT_TRUE(Shown("Room/Panel/Close")) << "the player can always leave";
}

TEST_F(ChestRoomTest, OpeningEveryChestShowsTheFinalClose) {
    Room();
    Show();
    for (int round = 0; round < 3; ++round) {
        // The rounds open chests 0 to 2, 3 to 5 and 6 to 8, spending three keys apiece.
        for (int i = 0; i < 3; ++i) Room().ChestClick(round * 3 + i);
        if (round < 2) {
            EXPECT_FALSE(Shown("Room/Panel/Final"));
            // Calls the reward handler directly to refill the keys without playing an ad. The last
            // round skips it, because by then no chest is left to open.
            Room().Claim_RewardSuccess();
        }
    }
    EXPECT_TRUE(Shown("Room/Panel/Final"));
}

// How the rewarded ad ends in a case: played through, closed before its end, or not available at
// all.
enum class Ad { Watched, ClosedEarly, NoFill };

struct ClaimCase {
    const char* name;
    Ad ad;
    int keys;          // afterwards
    bool claimShown;   // afterwards
};

TEST_F(ChestRoomTest, TheClaimRefillsTheKeysOnlyWhenItsAdIsWatched) {
    const ClaimCase cases[] = {
        {"watched", Ad::Watched, 3, false},
        {"closed early", Ad::ClosedEarly, 0, true},
        {"no ad to show", Ad::NoFill, 0, true},
    };
    Room();
    for (const ClaimCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Ads run on game time, so the RunSeconds call below plays them without real waiting. This
        // comes before the case's own ad behaviour is set.
        platform().ConfigureAds({}, 1, engine::AdTiming::GameTime);
        if (c.ad == Ad::NoFill) NoAdFill();
        if (c.ad == Ad::ClosedEarly) CloseAdsAfter(3.0f);
        // Emptied for each case, so the single placement expected below belongs to this case's
        // claim. The reference cast throws if the platform uses another kind of analytics.
        dynamic_cast<engine::MemoryAnalytics&>(platform().analytics()).Clear();
        // The cases share one room, and an unrewarded claim leaves it with no keys, so they are
        // refilled before the panel is shown.
        Room().GiveKeys(3);
        Show();
        for (int i = 0; i < 3; ++i) Room().ChestClick(i);
        tw.RunSeconds(2.0f);
        ASSERT_TRUE(Shown("Room/Panel/Claim"));

        Room().ClaimClick();
        tw.RunSeconds(25.0f);
        EXPECT_EQ(RewardedPlacements(platform()), Strings{"ChestRoom_Claim"});
        EXPECT_EQ(Room().KeysLeft(), c.keys);
        EXPECT_EQ(GameData::Keys(), c.keys) << "claimed keys are held in the save";
        EXPECT_EQ(Shown("Room/Panel/Claim"), c.claimShown);
        // The watched case comes first and hides the generator, so the later cases also prove that
        // it is shown again.
        EXPECT_EQ(Shown("Room/Panel/Generator"), c.ad != Ad::Watched) << "the claim hides the fly-out";
        Room().CloseClick();
    }
}

TEST_F(ChestRoomTest, CoinsFlyForEveryChestEvenAfterTheFlyOutWasHiddenMidFlight) {
    Room();
    Show();
    Room().ChestClick(0);
    tw.RunSeconds(0.35f);
    // Without a coin in the air at this point, the close below would interrupt nothing and the
    // test would prove nothing.
    ASSERT_GT(BusyCoins(Generator()), 0);
    Room().CloseClick();  // coins hidden with the panel, mid-flight
    Show();
    Room().Claim_RewardSuccess();  // hides the fly-out as well
    // Counting starts after the interruption, so the five flights are those of chest 3 alone. With
    // 8 coins in the pool, more than three left busy by the first burst would leave too few for
    // this one.
    FlightCounter counter(Generator());
    Room().ChestClick(3);
    counter.Run(tw, 4.0f);
    EXPECT_EQ(counter.flights, 5) << "the chest's whole burst flies";
    EXPECT_EQ(BusyCoins(Generator()), 0) << "no coin is left hanging on screen";
}

TEST_F(ChestRoomTest, TheOpeningSoundPlaysAMomentAfterTheTap) {
    Room();
    Show();
    // Drops sounds from before the tap. The opening sound then has to fall between 0.6 and 0.8 s
    // after it.
    TakeAudioEvents();
    Room().ChestClick(0);
    tw.RunSeconds(0.6f);
    EXPECT_EQ(OneShotSounds(), Strings{});
    tw.RunSeconds(0.2f);
    EXPECT_EQ(OneShotSounds(), Strings{"Coin@1.0"});

    TakeAudioEvents();
    GameData::SetSoundVolume(0);
    Room().ChestClick(1);
    tw.RunSeconds(1.0f);
    EXPECT_EQ(OneShotSounds(), Strings{"Coin@0.0"}) << "the sound switch silences it";
}

TEST_F(ChestRoomTest, AFewKeysShowAsFewAndWithoutKeysNoChestOpens) {
    GameData::SetCoins(0);
    // Replaces the full bar from the constructor and must come before the panel is shown. The one
    // key lights Key0, pays for chest 0 and leaves nothing for chest 1.
    GameData::SetKeys(1);
    Room(100, 101);
    Show();
    EXPECT_EQ(Room().KeysLeft(), 1);
    EXPECT_TRUE(Shown("Room/Panel/Keys/Key0"));
    EXPECT_FALSE(Shown("Room/Panel/Keys/Key1"));
    Room().ChestClick(0);
    Room().ChestClick(1);
    EXPECT_EQ(GameData::Coins(), 100);
    EXPECT_FALSE(Room().IsOpened(1));
    // The single key was the last one, so the wait for the close control runs from that first
    // click.
    tw.RunSeconds(4.6f);
    EXPECT_TRUE(Shown("Room/Panel/Close"));
}

TEST_F(ChestRoomTest, TheKeyBarShowsTheKeysHeldAndFollowsThemAndHidesLater) {
    GameData::SetKeys(1);
    Build(R"({"name": "Bar", "components": [{"type": "KeyBar", "keys": ["Bar/A", "Bar/B", "Bar/C"]}],
              "children": [{"name": "A"}, {"name": "B"}, {"name": "C"}]})");
    // The bar gets no call when the count changes; running one frame after each SetKeys is enough
    // for it to catch up, both upwards and downwards.
    tw.Step();
    EXPECT_TRUE(Shown("Bar/A"));
    EXPECT_FALSE(Shown("Bar/B"));
    GameData::SetKeys(3);
    tw.Step();
    EXPECT_TRUE(Shown("Bar/C")) << "a key taken anywhere shows at once";
    GameData::SetKeys(0);
    tw.Step();
    EXPECT_FALSE(Shown("Bar/A")) << "and a spent one goes";

    Path("Bar")->GetComponent<KeyBar>()->HideWithDelay(1.0f);
    tw.RunSeconds(0.9f);
    EXPECT_TRUE(Shown("Bar"));
    tw.RunSeconds(0.2f);
    EXPECT_FALSE(Shown("Bar"));
}

TEST_F(ChestRoomTest, ATrackKeyIsHeldOnceForThePlayerOnlyAndNoneBeyondAFullBar) {
    GameData::SetKeys(1);
    // The tag is registered before the objects are built, because Runner is given it while being
    // built.
    tw.world().layers().SetTags({"Player"});
    Build(R"([{"name": "Key", "components": [{"type": "BoxCollider", "isTrigger": true}, {"type": "Key"}]},
              {"name": "Key2", "components": [{"type": "BoxCollider", "isTrigger": true}, {"type": "Key"}]},
              {"name": "Key3", "components": [{"type": "BoxCollider", "isTrigger": true}, {"type": "Key"}]},
              {"name": "Stranger", "components": [{"type": "BoxCollider"}]},
              {"name": "Runner", "tag": "Player", "components": [{"type": "BoxCollider"}]}])");
    auto& runner = *Path("Runner")->GetComponent<engine::Collider>();
    Key* key = Path("Key")->GetComponent<Key>();
    // The trigger handler is called directly, so no physics step is needed and the order of
    // entries is exact.
    key->OnTriggerEnter(*Path("Stranger")->GetComponent<engine::Collider>());
    EXPECT_TRUE(Shown("Key"));
    EXPECT_EQ(GameData::Keys(), 1);
    key->OnTriggerEnter(runner);
    // The first entry hides the key and raises the count from 1 to 2; this second one must leave
    // it at 2.
    key->OnTriggerEnter(runner);  // a second part of her in the same step
    EXPECT_FALSE(Shown("Key"));
    EXPECT_EQ(GameData::Keys(), 2);
    Path("Key2")->GetComponent<Key>()->OnTriggerEnter(runner);
    // Key2 fills the bar at 3, so this key is hidden without raising the count.
    Path("Key3")->GetComponent<Key>()->OnTriggerEnter(runner);
    EXPECT_EQ(GameData::Keys(), GameData::kMaxKeys) << "a full bar takes no more";
    EXPECT_FALSE(Shown("Key3")) << "the key is taken all the same";
}

struct EntryCase {
    const char* name;
    int keys;
    bool opens;
};

// The held keys are set before the door is built. "Shut" is a bare inactive object in place of a
// real panel, since being activated is all that is checked. With a delay of 1 s it must still be
// hidden at 0.9 s and, with three keys, shown by 1.1 s.
TEST_F(ChestRoomTest, AFullKeyBarOpensTheChestRoomOnceTheSceneHasFadedIn) {
    const EntryCase cases[] = {{"full", 3, true}, {"two short of full", 1, false}, {"none", 0, false}};
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameData::SetKeys(c.keys);
        auto roots = Build(R"([{"name": "Shut", "active": false}, {"name": "Door", "components": [
            {"type": "ChestRoomEntry", "panel": "Shut", "delay": 1.0}]}])");
        tw.RunSeconds(0.9f);
        EXPECT_FALSE(Shown("Shut"));
        tw.RunSeconds(0.2f);
        EXPECT_EQ(Shown("Shut"), c.opens);
        // Clears both roots, so that the name "Shut" finds the next case's own object.
        for (engine::GameObject* root : roots) engine::DestroyImmediate(root);
    }
}

}  // namespace
}  // namespace game::testing
