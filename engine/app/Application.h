// The program around the engine: command line, save file, project data, the first scene and
// the main loop. The game's main() fills in an AppSetup and calls Run.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/app/CommandLine.h"

namespace engine {

class World;

struct AppSetup;

/// A program mode that runs instead of the game (a developer tool): `game --check`.
struct AppMode {
    /// The flag that selects it, anywhere on the command line.
    std::string flag;
    /// Lines for --help.
    std::string usage;
    /// Gets the arguments after the program's name (its own flag included) and the program's
    /// set-up, for its hooks; returns the exit code. The types are registered first.
    std::function<int(const std::vector<std::string>& args, const AppSetup& setup)> run;
};

struct AppSetup {
    /// Folder name of the save data ($XDG_DATA_HOME/<name>).
    std::string name = "mother-runner";
    /// Registers the game's component types; the engine's own are registered before it.
    std::function<void()> registerTypes;
    /// Called once the world and its services exist, before the first scene loads.
    std::function<void(World&)> onStart;
    /// Starts the bot for --autoplay; unset means the program refuses the flag.
    std::function<void(World&)> autoplay;
    /// Tool modes; the engine knows them only by their flags.
    std::vector<AppMode> modes;
};

/// Registers every component type of the engine modules (idempotent).
void RegisterEngineTypes();

/// Runs the program; returns the process exit code (0 on a normal stop, 1 on a fatal error,
/// 2 on a bad command line).
int RunApplication(int argc, const char* const* argv, const AppSetup& setup);

}  // namespace engine
