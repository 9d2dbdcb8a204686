// The game program run in-process the way `game --headless --autoplay ...` runs it, into a
// temporary data folder, and what it left there: the analytics lines and the save file.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/bot/BotPolicy.h"
#include "tests/support/TempFolder.h"

namespace engine {
class World;
}

namespace game::testing {

struct ProgramRun {
    int exitCode = -1;
    /// Inside a folder of this run's own, removed when the last copy of the run goes.
    std::filesystem::path dataDir;
    /// analytics.jsonl, one parsed line each.
    std::vector<nlohmann::json> lines;

    /// Names of the progression events with `status` ("Start", "Complete", "Fail"), in order.
    std::vector<std::string> Progressions(const std::string& status) const;
    /// Every progression name, in order.
    std::vector<std::string> AllProgressions() const;
    /// An integer of the save file (after the program has closed it).
    int StoredInt(const std::string& key, int fallback = 0) const;

    std::shared_ptr<engine::testing::TempFolder> folder;
};

/// Runs the program with `args` (after the program name) and the bot's hook with `bot`, with its
/// data in a fresh folder named `folder` inside a temporary folder of its own. `onStart` sees the world
/// before the first scene loads.
ProgramRun RunProgram(const std::string& folder, std::vector<std::string> args,
                      const std::function<void(engine::World&)>& onStart = {}, const BotOptions& bot = {});
/// The program started once more on what `earlier` left in its data folder, as the same player
/// would start the game again. The analytics lines are the whole file, earlier runs' included.
ProgramRun RunProgramAgain(const ProgramRun& earlier, std::vector<std::string> args,
                           const std::function<void(engine::World&)>& onStart = {}, const BotOptions& bot = {});

}  // namespace game::testing
