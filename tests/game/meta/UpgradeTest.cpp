// Upgrade entries: stored levels and costs, coin and rewarded-ad purchases, the controls each
// entry shows, and levels that outlive the panel, the scene and the save file's reopening.
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/data/Data.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SqliteStore.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManager.h"
#include "game/core/GameData.h"
#include "game/meta/Upgrading.h"
#include "game/services/SoundManager.h"
#include "tests/game/meta/MetaFixture.h"
#include "tests/support/GameCues.h"
#include "tests/support/TempFolder.h"

namespace game::testing {
namespace {

using Strings = std::vector<std::string>;

// Two entries, "Speed" and "Income", each with its texts, both controls and a flag that its
// onUpgrade shows. Speed's main control has an animator with a "lvlup" state and particles.
std::string PanelJson() {
    // The child names here must match the paths that `thing` writes, since the references are
    // resolved by path. The Flag starts hidden and the particles do not play on their own, so
    // seeing either later proves that the purchase set it off.
    auto entry = [](const std::string& name) {
        return R"({"name": ")" + name + R"(", "components": [
            {"type": "Animator", "states": [{"name": "idle"}, {"name": "lvlup", "loop": false}]}],
          "children": [
            {"name": "Lvl", "components": [{"type": "Text"}]},
            {"name": "Cost", "components": [{"type": "Text"}]},
            {"name": "Video"}, {"name": "CoinsBtn"},
            {"name": "Flag", "active": false},
            {"name": "Sparkles", "components": [{"type": "ParticleSystem", "playOnAwake": false}]}]})";
    };
    // The entry object itself serves as "btn", and it is the one that carries the animator.
    auto thing = [](const std::string& name) {
        const std::string at = "Panel/" + name + "/";
        return R"({"Name": ")" + name + R"(", "lvl": ")" + at + R"(Lvl", "Coins": ")" + at + R"(Cost",
            "VideoBtn": ")" + at + R"(Video", "coinsBtn": ")" + at + R"(CoinsBtn", "btn": "Panel/)" + name +
               R"(", "_Particles": ")" + at + R"(Sparkles",
            "onUpgrade": [{"target": ")" + at + R"(Flag", "method": "SetActive", "arg": true}]})";
    };
    // The order in UpgradeButtons fixes the indices the tests use: 0 is Speed and 1 is Income.
    return R"({"name": "Panel", "components": [{"type": "Upgrading", "UpgradeButtons": [)" + thing("Speed") + ", " +
           thing("Income") + R"(]}], "children": [)" + entry("Speed") + ", " + entry("Income") + "]}";
}

class UpgradeTest : public MetaTest {
protected:
    // Rewarded purchases go through the ads manager, so it has to exist before an entry is bought.
    UpgradeTest() { tw.Create("Ads")->AddComponent<AdsManager>(); }

    // The panel is built on first use, so a test can set coins and stored levels before the panel
    // reads them. The pointer is then kept, so neither Panel nor Entry may be called once the
    // "Panel" object has been destroyed.
    Upgrading& Panel() {
        if (!panel_) {
            Build(PanelJson());
            panel_ = Path("Panel")->GetComponent<Upgrading>();
        }
        return *panel_;
    }
    UpgradeThing& Entry(int i) { return Panel().UpgradeButtons[static_cast<std::size_t>(i)]; }
    std::string TextOf(const std::string& path) { return Path(path)->GetComponent<engine::Text>()->text; }
    bool Shown(const std::string& path) { return Path(path)->activeSelf(); }
    engine::Platform& platform() { return tw.world().Module<engine::Platform>(); }
    // A cast to a reference throws std::bad_cast if the platform has another kind of analytics, so
    // a wrong setup ends the test at once.
    engine::MemoryAnalytics& analytics() { return dynamic_cast<engine::MemoryAnalytics&>(platform().analytics()); }
    // Extras events about upgrades, as "pieces joined by spaces".
    Strings UpgradeEvents() {
        Strings out;
        for (const engine::CustomEvent& e : analytics().customs()) {
            // The empty check has to come before pieces[0] is read. An event with the pieces
            // Upgrade, Speed and Coins passes and becomes "Upgrade Speed Coins".
            if (e.name != "Extras" || e.pieces.empty() || e.pieces[0] != "Upgrade") continue;
            std::string line;
            for (const std::string& piece : e.pieces) line += (line.empty() ? "" : " ") + piece;
            out.push_back(line);
        }
        return out;
    }

private:
    Upgrading* panel_ = nullptr;
};

TEST_F(UpgradeTest, TheLevelIsStoredUnderUpgradeAndTheNameAndTheCostIsAThousandALevel) {
    EXPECT_EQ(Entry(0).Level(), 1) << "never bought";
    EXPECT_EQ(Entry(0).Cost(), 1000);
    // Written straight to the store and read back without a refresh, which shows that Level and
    // Cost look at the store on each call and keep no copy.
    engine::Platform::Store().SetInt("UpgradeSpeed", 4);
    EXPECT_EQ(Entry(0).Level(), 4);
    EXPECT_EQ(Entry(0).Cost(), 4000);
    EXPECT_EQ(Entry(1).Level(), 1) << "each name has its own key";
}

// The loop below acts on NoFill and ClosedEarly alone. None and Watched run with the same ad
// service and differ in whether the case expects an ad to be asked for.
enum class Ad { None, Watched, ClosedEarly, NoFill };

struct PurchaseCase {
    const char* name;
    std::optional<int> stored;  // "UpgradeSpeed" before the purchase; none: never written
    int coins;
    Ad ad;
    int level;      // afterwards
    int coinsLeft;
    Strings rewardedAsked;
    Strings events;
};

TEST_F(UpgradeTest, APurchasePaysWithCoinsOnlyForTheFirstUpgradeAndOtherwiseWithAWatchedAd) {
    const Strings askedAd{"MenuUpgrade_Speed"};
    // Coins pay at level 1 with at least 1000 of them: 1000 buys and leaves 0, while 999 falls
    // back to the ad and stays 999. From level 2 on even 100000 coins are left alone. At the
    // highest level nothing is charged, asked or logged. Stored values outside the range are read
    // as the nearest valid level.
    const PurchaseCase cases[] = {
        {"fresh, enough coins", std::nullopt, 1500, Ad::None, 2, 500, {}, {"Upgrade Speed Coins"}},
        {"fresh, exactly enough", std::nullopt, 1000, Ad::None, 2, 0, {}, {"Upgrade Speed Coins"}},
        {"fresh, one coin short, ad watched", std::nullopt, 999, Ad::Watched, 2, 999, askedAd, {"Upgrade Speed Video"}},
        {"fresh, short, ad closed early", std::nullopt, 999, Ad::ClosedEarly, 1, 999, askedAd, {}},
        {"fresh, short, no ad to show", std::nullopt, 0, Ad::NoFill, 1, 0, askedAd, {}},
        {"level 2 with plenty of coins, ad watched", 2, 100000, Ad::Watched, 3, 100000, askedAd, {"Upgrade Speed Video"}},
        {"level 2 with plenty of coins, ad closed early", 2, 100000, Ad::ClosedEarly, 2, 100000, askedAd, {}},
        {"highest level", UpgradeThing::kMaxLevel, INT_MAX, Ad::Watched, UpgradeThing::kMaxLevel, INT_MAX, {}, {}},
        {"damaged save below 1 reads as level 1", 0, 1500, Ad::None, 2, 500, {}, {"Upgrade Speed Coins"}},
        {"damaged save far above the highest level", INT_MAX, 5000, Ad::Watched, UpgradeThing::kMaxLevel, 5000, {}, {}},
    };
    for (const PurchaseCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Coins and levels share this store, so it is wiped before either is written for the new
        // case.
        engine::Platform::Store().DeleteAll();
        // Starts a new ad service, so the zero fill rates, the early-closing presenter and the
        // placements asked for in earlier cases do not carry over. The two lines below must follow
        // it, as they change the service now in place.
        platform().ConfigureAds({}, 1, engine::AdTiming::GameTime);
        if (c.ad == Ad::NoFill) NoAdFill();
        if (c.ad == Ad::ClosedEarly) CloseAdsAfter(3.0f);
        analytics().Clear();
        // An absent key and a stored 0 are different inputs that must both read as level 1, so a
        // case without a value writes nothing.
        if (c.stored) engine::Platform::Store().SetInt("UpgradeSpeed", *c.stored);
        GameData::SetCoins(c.coins);

        // The first case builds the panel and later ones reuse it, so a purchase has to go by the
        // store and not by what the panel last displayed.
        Panel().BuyBtn(0);
        // Long enough for an ad to load and be watched to its end; the reward arrives during these
        // frames and not inside BuyBtn.
        tw.RunSeconds(25.0f);

        EXPECT_EQ(Entry(0).Level(), c.level);
        EXPECT_EQ(GameData::Coins(), c.coinsLeft);
        // The placement is recorded when an ad is asked for, so it is expected even where no ad
        // fills or the player closes it early. Purchases with coins leave the list empty.
        EXPECT_EQ(RewardedPlacements(platform()), c.rewardedAsked);
        EXPECT_EQ(UpgradeEvents(), c.events);
        EXPECT_EQ(Entry(1).Level(), 1) << "the other entry is untouched";
    }
}

TEST_F(UpgradeTest, EachEntryShowsTheControlThatBuysItsNextLevel) {
    // Covers one first level at 1000 but not two, so buying Speed takes the coin control away from
    // Income as well.
    GameData::SetCoins(1500);
    Panel();
    tw.Step();
    EXPECT_TRUE(Shown("Panel/Speed/CoinsBtn"));
    EXPECT_FALSE(Shown("Panel/Speed/Video"));
    EXPECT_EQ(TextOf("Panel/Speed/Lvl"), "Lvl.1");
    EXPECT_EQ(TextOf("Panel/Speed/Cost"), "1000");

    // No frame runs between the purchase and the checks, so BuyBtn itself has to redraw both
    // entries.
    Panel().BuyBtn(0);
    EXPECT_EQ(GameData::Coins(), 500);
    EXPECT_FALSE(Shown("Panel/Speed/CoinsBtn")) << "level 2 is bought by ad only";
    EXPECT_TRUE(Shown("Panel/Speed/Video"));
    EXPECT_EQ(TextOf("Panel/Speed/Lvl"), "Lvl.2");
    EXPECT_EQ(TextOf("Panel/Speed/Cost"), "2000");
    EXPECT_FALSE(Shown("Panel/Income/CoinsBtn")) << "the whole panel follows the lower balance";
    EXPECT_TRUE(Shown("Panel/Income/Video"));

    // Speed is at level 2, where the balance no longer matters, while Income is still at level 1
    // and gets its coin control back. Refresh redraws the entries from the store and the new
    // balance.
    GameData::SetCoins(1000000);
    Panel().Refresh();
    EXPECT_TRUE(Shown("Panel/Speed/Video")) << "any number of coins: still by ad";
    EXPECT_TRUE(Shown("Panel/Income/CoinsBtn"));

    engine::Platform::Store().SetInt("UpgradeIncome", UpgradeThing::kMaxLevel);
    Panel().Refresh();
    EXPECT_FALSE(Shown("Panel/Income/CoinsBtn")) << "nothing left to buy";
    EXPECT_FALSE(Shown("Panel/Income/Video"));
}

TEST_F(UpgradeTest, AnUpgradeClicksPlaysItsEffectsAndRaisesItsEvent) {
    // The click needs a SoundManager with a clip for ButtonClick; the panel's JSON does not bring
    // one.
    Build(R"({"name": "Sound", "components": [{"type": "SoundManager",
              "soundData": [{"Type": "ButtonClick", "clip": "ButtonClick"}]}]})");
    GameData::SetCoins(1000);
    Panel();
    tw.Step();
    // Discards what was recorded while the scene was set up, so that the list below holds just the
    // sounds of the purchase.
    TakeAudioEvents();

    Panel().BuyBtn(0);
    EXPECT_EQ(OneShotSounds(), Strings{"ButtonClick@1.0"});
    EXPECT_EQ(Path("Panel/Speed")->GetComponent<engine::Animator>()->currentState(), "lvlup");
    EXPECT_TRUE(Path("Panel/Speed/Sparkles")->GetComponent<engine::ParticleSystem>()->isPlaying());
    EXPECT_TRUE(Shown("Panel/Speed/Flag"));
    EXPECT_FALSE(Shown("Panel/Income/Flag"));

    TakeAudioEvents();
    // Capture starts after the valid purchase, so the message found below comes from the two calls
    // with a bad index.
    engine::testing::LogCapture log;
    // With two entries, 2 is the first index past the end and -1 lies before the start, so both
    // edges of the range are tried. Speed staying at level 2 shows that neither call reached an
    // entry.
    Panel().BuyBtn(2);
    Panel().BuyBtn(-1);
    EXPECT_EQ(OneShotSounds(), Strings{}) << "an index outside the list does nothing";
    EXPECT_TRUE(log.Contains("has no entry 2")) << log.Joined();
    EXPECT_EQ(Entry(0).Level(), 2);
}

TEST_F(UpgradeTest, ARewardThatArrivesAfterThePanelHasGoneIsStillStored) {
    // Ten coins are far below the cost of 1000, so the purchase asks for an ad and its reward is
    // still pending when the panel is destroyed.
    GameData::SetCoins(10);
    Panel().BuyBtn(1);
    tw.Step(2);
    engine::DestroyImmediate(Path("Panel"));
    tw.RunSeconds(25.0f);
    // Uses the static lookup by name, because Entry would go through the panel that no longer
    // exists.
    EXPECT_EQ(UpgradeThing::StoredLevel("Income"), 2);
    EXPECT_EQ(UpgradeEvents(), Strings{"Upgrade Income Video"});
}

// A plain TEST, because it needs two worlds one after the other where the fixture holds a single
// one. The inner scope destroys the first world before the second opens the same folder, so what
// is read at the end comes from the file.
TEST(UpgradeSaveTest, LevelsAndCoinsOutliveAReopeningOfTheSaveFile) {
    engine::testing::TempFolder folder;
    {
        engine::testing::TestWorld tw;
        // The store has to be in place before SetCoins, or the balance would go to the previous
        // store and not to the file.
        tw.world().Module<engine::Platform>().SetStore(engine::SqliteStore::Open(folder.path()));
        tw.Create("Ads")->AddComponent<AdsManager>();
        GameData::SetCoins(1200);
        UpgradeThing speed;
        speed.Name = "Speed";
        // An entry without a panel, texts or controls can still be bought. The first call pays
        // 1000 of the 1200 coins and reaches level 2; the second waits for an ad, which is why
        // frames are run before the scope ends.
        speed.BuyBtn(nullptr, -1);
        speed.BuyBtn(nullptr, -1);  // now at level 2: by ad
        tw.RunSeconds(25.0f);
    }
    engine::testing::TestWorld tw;
    tw.world().Module<engine::Platform>().SetStore(engine::SqliteStore::Open(folder.path()));
    EXPECT_EQ(UpgradeThing::StoredLevel("Speed"), 3);
    EXPECT_EQ(GameData::Coins(), 200);
}

}  // namespace
}  // namespace game::testing
