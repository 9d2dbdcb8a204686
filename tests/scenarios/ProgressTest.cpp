// A player's progress from a fresh save over two starts of the program on one data folder: keys
// taken on the tracks fill the key bar, the market opens the chest room and its chests pay, an
// upgrade is bought, and when the game starts again the save holds all of it and the run is
// faster than the same level without the upgrade.
#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <string>

#include "engine/app/Application.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/core/WorldModule.h"
#include "engine/data/Data.h"
#include "engine/data/Project.h"
#include "game/GameTypes.h"
#include "game/bot/AutoPlayer.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/core/LevelProperty.h"
#include "game/core/SceneHandler.h"
#include "game/meta/ChestBoxController.h"
#include "game/runner/PlayerMovement.h"
#include "tests/scenarios/ProgramRun.h"

namespace game::testing {
namespace {

// The runner's base speed and the level's reward as the open level scene starts.
struct LevelStart {
    std::string scene;
    float speed = 0.0f;
    int reward = 0;
    int rewardedCash = 0;
};

bool ReadLevelStart(LevelStart& out) {
    GameManager* manager = GameManager::Instance.get();
    auto* runner = manager ? dynamic_cast<PlayerMovement*>(manager->Player.get()) : nullptr;
    if (!runner || !manager->CurrentLevel()) return false;
    out.speed = runner->tempSpeed;
    out.reward = manager->TempTotalCash;
    out.rewardedCash = manager->CurrentLevel()->RewardedCash;
    return true;
}

// Watches the first start: the keys held, the chest room's pay-out, and, once the bot has bought
// an upgrade and left the market that opened the chest room, the next level as it starts.
class FirstStartWatch final : public engine::WorldModule {
public:
    using WorldModule::WorldModule;
    static inline int mostKeys = 0;
    static inline int coinsBeforeChests = -1;
    static inline int coinsAfterChests = -1;
    static inline LevelStart next;
    static inline BotStats stats;

    void FrameEnd() override {
        if (!GameManager::Instance) framesIn_ = 0;
        const std::string scene = world().scenes().activeScene().name();
        mostKeys = std::max(mostKeys, GameData::Keys());
        bool roomShown = false;
        for (engine::GameObject* o : world().objects())
            if (o->GetComponent<ChestBoxController>() && o->activeInHierarchy()) roomShown = true;
        if (roomShown && coinsBeforeChests < 0) coinsBeforeChests = GameData::Coins();
        if (!roomShown && coinsBeforeChests >= 0 && coinsAfterChests < 0) coinsAfterChests = GameData::Coins();
        const AutoPlayer* bot = world().FindModule<AutoPlayer>();
        if (!bot) return;
        const bool boughtAndOpened = bot->stats().upgradesBought > 0 && bot->stats().chestsOpened > 0;
        if (scene != SceneHandler::kIdleScene) {
            if (boughtAndOpened && coinsAfterChests >= 0 && GameManager::Instance && framesIn_++ >= 1 &&
                ReadLevelStart(next)) {
                next.scene = scene;
                stats = bot->stats();
                world().Quit();
            }
        }
    }

private:
    int framesIn_ = 0;
};

// The second start: the first level scene it opens, once its objects have started.
class SecondStartWatch final : public engine::WorldModule {
public:
    using WorldModule::WorldModule;
    static inline LevelStart start;

    void FrameEnd() override {
        if (!GameManager::Instance) return;
        if (framesIn_++ < 1 || !ReadLevelStart(start)) return;
        start.scene = world().scenes().activeScene().name();
        world().Quit();
    }

private:
    int framesIn_ = 0;
};

// The same level with nothing bought: `scene` opened in a world of its own on a fresh save.
LevelStart WithoutUpgrades(const std::string& scene, int levelNo) {
    engine::World world;
    std::string error;
    EXPECT_TRUE(engine::LoadProject(world, engine::DefaultAssetsRoot(), error)) << error;
    GameData::SetLevelNo(levelNo);
    world.scenes().LoadScene(scene);
    world.Step(1.0f / 60.0f);
    world.Step(1.0f / 60.0f);
    LevelStart out;
    EXPECT_TRUE(ReadLevelStart(out));
    return out;
}

TEST(ProgressScenario, KeysOpenTheChestRoomAnUpgradeIsBoughtAndTheNextStartRunsFaster) {
    BotOptions bot;
    bot.buyUpgrades = true;
    const std::vector<std::string> args = {"--headless", "--autoplay", "--seconds", "900", "--seed", "1"};
    const ProgramRun first =
        RunProgram("progress", args, [](engine::World& w) { w.Module<FirstStartWatch>(); }, bot);
    ASSERT_EQ(first.exitCode, 0);
    ASSERT_FALSE(FirstStartWatch::next.scene.empty()) << "the run ended before a chest was opened and an upgrade bought";
    EXPECT_EQ(FirstStartWatch::mostKeys, GameData::kMaxKeys) << "keys from the tracks filled the key bar";
    EXPECT_EQ(first.StoredInt("Keys", -1), 0) << "the chest room took them";
    EXPECT_GT(FirstStartWatch::coinsAfterChests, FirstStartWatch::coinsBeforeChests) << "the chests paid";
    EXPECT_EQ(FirstStartWatch::stats.chestsOpened, GameData::kMaxKeys) << "a chest for every key";
    const int speedLevel = first.StoredInt("UpgradeSpeed", 1);
    EXPECT_EQ(speedLevel, 2) << "the first purchase is the list's first entry";
    const int levelsDone = first.StoredInt("VisibleLevelId");
    const int coins = first.StoredInt("Coins");

    const ProgramRun second = RunProgramAgain(first, {"--headless", "--seconds", "30", "--seed", "2"},
                                              [](engine::World& w) { w.Module<SecondStartWatch>(); });
    ASSERT_EQ(second.exitCode, 0);
    const LevelStart& again = SecondStartWatch::start;
    EXPECT_EQ(again.scene, FirstStartWatch::next.scene) << "the game goes on where it was left";
    EXPECT_EQ(second.StoredInt("UpgradeSpeed", 1), speedLevel);
    EXPECT_EQ(second.StoredInt("VisibleLevelId"), levelsDone);
    EXPECT_EQ(second.StoredInt("Coins"), coins);
    EXPECT_EQ(second.StoredInt("Keys", -1), 0);

    const LevelStart plain = WithoutUpgrades(again.scene, first.StoredInt("LevelNo"));
    ASSERT_GT(plain.speed, 0.0f);
    EXPECT_NEAR(again.speed, plain.speed * 1.04f, 1e-3f) << "the bought speed runs in the next start";
    EXPECT_GT(again.speed, plain.speed);
    const int incomeLevel = second.StoredInt("UpgradeIncome", 1);
    if (incomeLevel > 1) EXPECT_GT(again.reward, plain.reward) << "and the level pays more";
    std::cout << "progress: " << FirstStartWatch::mostKeys << " keys, the chests paid "
              << FirstStartWatch::coinsAfterChests - FirstStartWatch::coinsBeforeChests << " coins; upgrades Speed "
              << speedLevel << ", Income " << incomeLevel << "; " << again.scene << " starts at " << again.speed
              << " units/s (" << plain.speed << " without) and pays " << again.reward << " (" << plain.reward << ")\n";
}

}  // namespace
}  // namespace game::testing
