// The developer tools as modes of the game program:
//   game --check [--assets DIR]                      every scene and level track, problems listed
//   game --track-map LEVEL --out FILE [--scale PX]   a top-view PNG of one level
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "tools/LevelCheck.h"

namespace engine {
struct AppSetup;
}

namespace tools {

/// Adds --check and --track-map. `playLevel`, when set, is the bot that must complete every
/// level for the check to pass.
void AddToolModes(engine::AppSetup& setup, LevelPlayer playLevel = {});

/// The modes themselves; `args` are the program's arguments, the mode's flag included.
int RunCheckMode(const std::vector<std::string>& args, const LevelPlayer& playLevel, std::ostream& out, std::ostream& err);
int RunTrackMapMode(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace tools
