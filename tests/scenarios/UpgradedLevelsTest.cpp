// Every level of every kind with every upgrade at its top: the bot still completes each level
// that it completes without upgrades, so that no purchase can make a level unplayable. Levels
// come from the level checker's walk over the build list, so that new levels and kinds are in
// as soon as a scene lists them.
#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/data/Data.h"
#include "engine/platform/Platform.h"
#include "game/GameTypes.h"
#include "game/bot/LevelPlay.h"
#include "game/meta/UpgradeEffects.h"
#include "game/meta/Upgrading.h"
#include "tools/LevelCheck.h"

namespace game::testing {
namespace {

LevelPlayResult Play(const tools::LevelToPlay& level, bool topUpgrades) {
    LevelPlayRequest request;
    request.assets = level.assets;
    request.scene = level.scene;
    request.index = level.index;
    request.anyLevelScene = true;
    if (topUpgrades)
        request.prepareSave = [] {
            for (const char* name : {"Speed", "Income", "Magnet"})
                engine::Platform::Store().SetInt(UpgradeThing::Key(name), UpgradeEffect::TopLevel(name, 1));
        };
    return PlayLevelWithBot(request);
}

TEST(UpgradedLevels, TheBotCompletesEveryLevelWithEveryUpgradeAtItsTop) {
    engine::RegisterEngineTypes();
    RegisterGameTypes();
    int played = 0, completed = 0;
    std::vector<std::string> withoutEnding;
    tools::CheckOptions options;
    options.playLevel = [&](const tools::LevelToPlay& level) -> std::string {
        const std::string label = level.scene + " level " + std::to_string(level.index + 1);
        const LevelPlayResult top = Play(level, true);
        if (!top.gameScene) return {};
        ++played;
        if (top.completed) {
            ++completed;
            return {};
        }
        // A level the bot cannot end without upgrades either (a test track) is not the upgrades' doing.
        if (!Play(level, false).completed) {
            withoutEnding.push_back(label);
            return {};
        }
        ADD_FAILURE() << label << " is completed without upgrades but not with every upgrade at its top: " << top.failure;
        return {};
    };
    const tools::CheckReport report = tools::CheckProject(engine::DefaultAssetsRoot(), options);
    EXPECT_GE(played, 20) << "the walk found the levels";
    std::cout << "upgraded levels: " << completed << " of " << played << " completed at the top upgrades";
    for (const std::string& level : withoutEnding) std::cout << "; " << level << " has no ending to reach either way";
    std::cout << "\n";
}

}  // namespace
}  // namespace game::testing
