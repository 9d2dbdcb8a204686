// The bot's one-level play for tools: completed, failed with the level's report, or refused.
#include <gtest/gtest.h>

#include "engine/app/Application.h"
#include "engine/data/Data.h"
#include "game/GameTypes.h"
#include "game/bot/LevelPlay.h"

namespace game {
namespace {

// Asks PlayLevelWithBot for a single level and checks the result it returns: whether the scene
// counted as a game scene, whether the level was completed, and what the failure text says. The
// tests go through Play, which registers the engine and game types before it fills in the request.
LevelPlayResult Play(const std::string& scene, BotPolicy policy, int index = 0) {
    engine::RegisterEngineTypes();
    RegisterGameTypes();
    LevelPlayRequest request;
    request.assets = engine::DefaultAssetsRoot();
    request.scene = scene;
    request.index = index;
    request.bot.policy = policy;
    request.seconds = 240.0f;
    return PlayLevelWithBot(request);
}

TEST(LevelPlayTest, AGoodPlayCompletesAndABadOneSaysHowItFailed) {
    const LevelPlayResult good = Play("Game 1", BotPolicy::Good);
    EXPECT_TRUE(good.gameScene);
    EXPECT_TRUE(good.completed) << good.failure;
    EXPECT_TRUE(good.failure.empty());

    // Index 1 is asked for instead of the default 0, and the failure text has to contain
    // LVL_0_1_Fail; the wording around that name is free.
    const LevelPlayResult bad = Play("Game 1", BotPolicy::Bad, 1);
    EXPECT_FALSE(bad.completed);
    EXPECT_NE(bad.failure.find("LVL_0_1_Fail"), std::string::npos) << bad.failure;
}

TEST(LevelPlayTest, OnlyTheGameScenesOfTheCycleAndTheSideRunsArePlayed) {
    for (const char* scene : {"Splash", "Idle Part", "Runner Track", "No Such Scene"}) {
        const LevelPlayResult r = Play(scene, BotPolicy::Good);
        EXPECT_FALSE(r.gameScene) << scene;
        EXPECT_FALSE(r.completed);
        EXPECT_NE(r.failure.find("is not a game scene of the cycle nor a side run"), std::string::npos) << r.failure;
    }
    // A scene can also be given as a number in text. Only gameScene is checked, so how this play
    // ends does not matter.
    EXPECT_TRUE(Play("5", BotPolicy::Good).gameScene);
}

TEST(LevelPlayTest, ASideRunPlaysTheAskedLevelOfItsOwnList) {
    const LevelPlayResult r = Play("Career Run", BotPolicy::Good);
    EXPECT_TRUE(r.gameScene);
    EXPECT_TRUE(r.completed) << r.failure;
}

}  // namespace
}  // namespace game
