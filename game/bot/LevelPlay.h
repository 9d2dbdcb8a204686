// One level played to its end by the bot in a world of its own, for tools that must know whether
// a level can be completed: the save is set so that the level is the one the scene plays, the
// scene opens at its menu, and the bot plays until the idle market opens (completed), a fail is
// reported, or the time is up. The component types must be registered.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "game/bot/BotPolicy.h"

namespace game {

struct LevelPlayRequest {
    std::filesystem::path assets;
    /// A game scene of the cycle (build index 1 to 5), by name or build index; with anyLevelScene
    /// any scene of the build list that has a level controller.
    std::string scene;
    bool anyLevelScene = false;
    /// Runs in the play's world once the save is set and before the scene opens: more stored
    /// values for the level to start from (upgrade levels, keys).
    std::function<void()> prepareSave;
    /// Index in the scene's level list.
    int index = 0;
    BotOptions bot;
    std::uint64_t seed = 1;
    /// Game seconds before giving up.
    float seconds = 300.0f;
};

struct LevelPlayResult {
    /// False when the scene is not one of the cycle's game scenes (with anyLevelScene: has no
    /// level controller): nothing was played.
    bool gameScene = false;
    bool completed = false;
    /// What went wrong when not completed; empty otherwise.
    std::string failure;
    /// Game seconds from the scene's opening to the end.
    double seconds = 0.0;
};

LevelPlayResult PlayLevelWithBot(const LevelPlayRequest& request);

}  // namespace game
