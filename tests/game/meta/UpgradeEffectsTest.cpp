// What the market's upgrades do: each effect by stored level up to its cap (damaged levels read
// in range), the list stopping at the top, and the effects in the shipped level scenes: a faster
// runner whose boosts return to the faster speed, a bigger level reward, and a magnet that draws
// in the coins within its reach and no others.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/platform/Platform.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManager.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/meta/UpgradeEffects.h"
#include "game/meta/Upgrading.h"
#include "game/runner/PlayerMovement.h"
#include "tests/game/meta/MetaFixture.h"

namespace game::testing {
namespace {

// Writes straight to the key that the game reads, past any purchase, so that a test can also store
// levels no purchase would give.
void StoreLevel(const std::string& name, int level) { engine::Platform::Store().SetInt(UpgradeThing::Key(name), level); }

// One stored level is given to all three upgrades at once; the other fields are what each of them
// should make of it.
struct LevelCase {
    const char* name;
    int stored;  // as the save holds it, damaged values included
    float speed, income, reach;
    const char* speedText;
    const char* incomeText;
    const char* magnetText;
};

TEST(UpgradeRules, TheCapsAreTheTopLevelsOfTheList) {
    // The second argument is the limit used for a name without an effect. The 0 passed here must
    // not come back for the three known names.
    EXPECT_EQ(UpgradeEffect::TopLevel("Speed", 0), 6);
    EXPECT_EQ(UpgradeEffect::TopLevel("Income", 0), 11);
    EXPECT_EQ(UpgradeEffect::TopLevel("Magnet", 0), 5);
    EXPECT_EQ(UpgradeEffect::TopLevel("Wings", 42), 42) << "a name without an effect keeps the list's own limit";
}

class UpgradeEffectsTest : public SceneTest {
protected:
    // Puts an AdsManager into the world before a test body builds a list or opens a scene.
    UpgradeEffectsTest() { tw.Create("Ads")->AddComponent<AdsManager>(); }
};

TEST_F(UpgradeEffectsTest, EachEffectGrowsWithItsLevelUpToItsCap) {
    // Level 1 is the state before any purchase, and each level above it adds 0.04 to the speed
    // factor, 0.1 to the income factor and 0.6 m to the reach. Level 3 is two steps: 1 + 2 * 0.04
    // = 1.08, 1 + 2 * 0.1 = 1.2 and 2 * 0.6 = 1.2 m. Past its cap an effect stays put, so at level
    // 6 the magnet still has the 2.4 m of level 5. A level below 1 reads as level 1.
    const LevelCase cases[] = {
        {"never bought", 1, 1.0f, 1.0f, 0.0f, "Run faster", "More coins", "Pull coins in"},
        {"level 3", 3, 1.08f, 1.2f, 1.2f, "+8% speed", "+20% coins", "1.2 m reach"},
        {"magnet's top", 5, 1.16f, 1.4f, 2.4f, "+16% speed", "+40% coins", "2.4 m reach (max)"},
        {"speed's top", 6, 1.2f, 1.5f, 2.4f, "+20% speed (max)", "+50% coins", "2.4 m reach (max)"},
        {"income's top", 11, 1.2f, 2.0f, 2.4f, "+20% speed (max)", "+100% coins (max)", "2.4 m reach (max)"},
        {"a damaged huge level", 99999999, 1.2f, 2.0f, 2.4f, "+20% speed (max)", "+100% coins (max)", "2.4 m reach (max)"},
        {"a damaged negative level", -7, 1.0f, 1.0f, 0.0f, "Run faster", "More coins", "Pull coins in"},
    };
    auto roots = Build(R"({"name": "Shop", "children": [
        {"name": "S", "components": [{"type": "Text"}, {"type": "SpeedUpgrade", "label": "Shop/S", "appliesToRun": false}]},
        {"name": "I", "components": [{"type": "Text"}, {"type": "IncomeUpgrade", "label": "Shop/I", "appliesToRun": false}]},
        {"name": "M", "components": [{"type": "Text"}, {"type": "MagnetUpgrade", "label": "Shop/M", "appliesToRun": false}]}]})");
    auto* speed = Path("Shop/S")->GetComponent<SpeedUpgrade>();
    auto* income = Path("Shop/I")->GetComponent<IncomeUpgrade>();
    auto* magnet = Path("Shop/M")->GetComponent<MagnetUpgrade>();
    for (const LevelCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* name : {"Speed", "Income", "Magnet"}) StoreLevel(name, c.stored);
        // Apply has to follow the store, since it reads the level again and rewrites the label.
        // The same three components go through all cases, so the last one also shows that they
        // come back down from the caps. The vector names the base class because the three pointers
        // differ in type.
        for (UpgradeEffect* effect : std::vector<UpgradeEffect*>{speed, income, magnet}) effect->Apply();
        EXPECT_NEAR(speed->Factor(), c.speed, 1e-5f);
        EXPECT_NEAR(income->Factor(), c.income, 1e-5f);
        EXPECT_NEAR(magnet->Amount(), c.reach, 1e-5f);
        EXPECT_EQ(Path("Shop/S")->GetComponent<engine::Text>()->text, c.speedText);
        EXPECT_EQ(Path("Shop/I")->GetComponent<engine::Text>()->text, c.incomeText);
        EXPECT_EQ(Path("Shop/M")->GetComponent<engine::Text>()->text, c.magnetText);
    }
}

TEST_F(UpgradeEffectsTest, AtItsTopAnUpgradeOffersNothingMoreToBuy) {
    Build(R"({"name": "List", "components": [{"type": "Upgrading", "UpgradeButtons": [{"Name": "Magnet",
        "lvl": "List/Lvl", "Coins": "List/Cost", "VideoBtn": "List/Video", "coinsBtn": "List/CoinsBtn"}]}],
        "children": [{"name": "Lvl", "components": [{"type": "Text"}]}, {"name": "Cost", "components": [{"type": "Text"}]},
                     {"name": "Video"}, {"name": "CoinsBtn"}]})");
    auto* list = Path("List")->GetComponent<Upgrading>();
    // One below the magnet's top of 5, so a single purchase reaches it.
    StoreLevel("Magnet", 4);
    list->UpgradeButtons[0].BuyWithVideo();
    EXPECT_EQ(UpgradeThing::StoredLevel("Magnet"), 5);
    EXPECT_FALSE(Path("List/Video")->activeSelf());
    EXPECT_FALSE(Path("List/CoinsBtn")->activeSelf());
    EXPECT_EQ(Path("List/Cost")->GetComponent<engine::Text>()->text, "Max");
    EXPECT_EQ(Path("List/Lvl")->GetComponent<engine::Text>()->text, "Lvl.5");

    // Two ways past the top are tried: the button, with 20 seconds for anything it starts to
    // finish, and then the video purchase called directly.
    list->BuyBtn(0);
    tw.RunSeconds(20.0f);
    list->UpgradeButtons[0].BuyWithVideo();  // a late reward
    EXPECT_EQ(UpgradeThing::StoredLevel("Magnet"), 5) << "no level is sold beyond the top";
}

// The runner's base speed and the level's reward as a scene starts, with the levels stored now.
struct RunStart {
    // All three fields stay 0 when the scene has no GameManager; the speeds also stay 0 when its
    // Player is not a PlayerMovement.
    float speed = 0.0f;
    float base = 0.0f;
    int reward = 0;
};

class UpgradedSceneTest : public UpgradeEffectsTest {
protected:
    RunStart OpenLevel(const std::string& scene) {
        // The level and sub-level are reset each time, so two openings of a scene differ only in
        // the stored upgrades and their rewards can be compared.
        GameData::SetLevelNo(0);
        GameData::SetSubLevelNo(0);
        Open(scene);
        // One more frame after opening, before the speed and the reward are read.
        tw.Step();
        RunStart out;
        GameManager* manager = GameManager::Instance.get();
        if (!manager) return out;
        if (auto* runner = dynamic_cast<PlayerMovement*>(manager->Player.get())) {
            out.speed = runner->ForwordSpeed;
            out.base = runner->tempSpeed;
        }
        out.reward = manager->TempTotalCash;
        return out;
    }
};

TEST_F(UpgradedSceneTest, EveryLevelSceneStartsItsRunFasterAndPaysMore) {
    // Counted so that the test cannot pass by skipping every scene.
    int levelScenes = 0;
    const std::vector<std::string> scenes = tw.world().scenes().buildList();
    for (const std::string& scene : scenes) {
        SCOPED_TRACE(scene);
        // Set back for each scene, because the previous round left both upgrades at level 3.
        StoreLevel("Speed", 1);
        StoreLevel("Income", 1);
        const RunStart plain = OpenLevel(scene);
        if (!GameManager::Instance) continue;  // the splash, the market
        ++levelScenes;
        // With a speed of 0 the comparison below would hold whatever the upgrade did.
        ASSERT_GT(plain.speed, 0.0f);
        StoreLevel("Speed", 3);
        StoreLevel("Income", 3);
        const RunStart upgraded = OpenLevel(scene);
        EXPECT_NEAR(upgraded.speed, plain.speed * 1.08f, 1e-4f);
        EXPECT_NEAR(upgraded.base, plain.base * 1.08f, 1e-4f) << "boosts and slow-downs return to the faster speed";
        // The reward is rounded to the nearest coin, not cut off: 53 * 1.2 = 63.6 pays 64.
        EXPECT_EQ(upgraded.reward, static_cast<int>(std::lround(plain.reward * 1.2)));
    }
    EXPECT_GE(levelScenes, 8) << "a scene for every kind of level but the wedding";
}

TEST_F(UpgradedSceneTest, ABoostEndsOnTheUpgradedSpeedAndTheRewardIsWhatCompletionPays) {
    StoreLevel("Speed", 6);
    StoreLevel("Income", 11);
    const RunStart start = OpenLevel("Game 1");
    auto* runner = dynamic_cast<PlayerMovement*>(GameManager::Instance->Player.get());
    ASSERT_TRUE(runner);
    runner->DoBoost(0.5f, 1.5f);
    // Three seconds outlast both boost arguments together, 0.5 + 1.5, so the speed must be back by
    // then. It is compared with the upgraded start speed, not with the plain one.
    tw.RunSeconds(3.0f);
    EXPECT_NEAR(runner->ForwordSpeed, start.speed, 1e-3f);

    // Emptied first, so that the total afterwards is exactly what completion paid.
    GameData::SetCoins(0);
    GameManager::Instance->LvlComplete(5.0f);
    EXPECT_EQ(GameData::Coins(), start.reward);
}

struct MagnetCase {
    const char* name;
    int level;
    float offset;  // metres beside her middle
    bool drawn;
};

TEST_F(UpgradedSceneTest, TheMagnetDrawsInTheCoinsWithinItsReachAndNoOthers) {
    // Level 3 reaches 1.2 m, so 1.0 is drawn and 1.6 is not; level 5 reaches 2.4 m, so 2.3 is
    // drawn. The first case is the control: at 0.9 m without a magnet the coin must stay, which
    // shows that she does not collect it by touch at that distance.
    const MagnetCase cases[] = {
        {"level 1 has no magnet", 1, 0.9f, false},
        {"within 1.2 m", 3, 1.0f, true},
        {"beyond 1.2 m", 3, 1.6f, false},
        {"the top reaches across the lane", 5, 2.3f, true},
    };
    for (const MagnetCase& c : cases) {
        SCOPED_TRACE(c.name);
        StoreLevel("Magnet", c.level);
        OpenLevel("Game 1");
        // Read after the level has opened, so that the coin is placed relative to where she stands
        // in this scene.
        const glm::vec3 her = GameManager::Instance->Player->transform().position();
        const glm::vec3 at = her + glm::vec3(c.offset, 0.9f, 0.0f);
        engine::GameObject* coin = Build(R"({"name": "Loose Coin", "position": [)" + std::to_string(at.x) + ", " +
                                         std::to_string(at.y) + ", " + std::to_string(at.z) + R"(], "components": [
            {"type": "BoxCollider", "isTrigger": true, "size": [0.2, 0.2, 0.2]}, {"type": "cashPick", "value": 7}]})")[0];
        // Emptied after the scene has opened and just before the wait, so the total must come to
        // exactly the 7 of the loose coin, or to nothing.
        GameData::SetCoins(0);
        tw.RunSeconds(1.0f);
        // A collected coin is switched off, so an inactive object means that it was drawn in.
        EXPECT_EQ(!coin->activeSelf(), c.drawn);
        EXPECT_EQ(GameData::Coins(), c.drawn ? 7 : 0);
    }
}

}  // namespace
}  // namespace game::testing
