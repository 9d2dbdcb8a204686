// The game program run in-process the way `game --headless --autoplay ...` runs it, into a
// temporary data folder, and what it left there: the analytics lines and the save file.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/bot/BotPolicy.h"

namespace engine {
class World;
}

namespace game::testing {

struct ProgramRun {
    int exitCode = -1;
    std::filesystem::path dataDir;
    /// analytics.jsonl, one parsed line each.
    std::vector<nlohmann::json> lines;

    /// Names of the progression events with `status` ("Start", "Complete", "Fail"), in order.
    std::vector<std::string> Progressions(const std::string& status) const;
    /// Every progression name, in order.
    std::vector<std::string> AllProgressions() const;
    /// An integer of the save file (after the program has closed it).
    int StoredInt(const std::string& key, int fallback = 0) const;
};

/// Runs the program with `args` (after the program name) and the bot's hook with `bot`, in a
/// fresh folder under the test's temporary directory named `folder` (with `again`, in what an
/// earlier run left there: the same player starting the game once more). `onStart` sees the
/// world before the first scene loads.
ProgramRun RunProgram(const std::string& folder, std::vector<std::string> args,
                      const std::function<void(engine::World&)>& onStart = {}, const BotOptions& bot = {},
                      bool again = false);

}  // namespace game::testing
