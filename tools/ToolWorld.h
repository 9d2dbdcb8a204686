// A headless world set up the way the program sets one up (project data, platform services with
// an in-memory save, null audio), for tools that load the game's scenes outside a game run.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace tools {

/// The world, or null with `error` set when the project's build.json cannot be used. The types
/// must be registered already.
std::unique_ptr<engine::World> MakeToolWorld(const std::filesystem::path& assets, std::uint64_t seed, std::string& error);

/// A fresh tool world with scene `name` (a name or build index) loaded and awake: one frame has
/// run, so Start has not. Null with `error` set when the project or the scene does not load.
std::unique_ptr<engine::World> OpenScene(const std::filesystem::path& assets, const std::string& name, std::uint64_t seed,
                                         std::string& error);

/// One level of a game scene.
struct LevelAddress {
    std::string scene;
    /// Index in the scene's level list.
    int index = 0;
};

/// Finds a level from "SCENE:N" (a scene name or build index, N counted from 1) or from the
/// track path of some level ("Tracks/Game1/Level2"). nullopt with `error` set when none matches.
std::optional<LevelAddress> FindLevel(const std::filesystem::path& assets, const std::string& text, std::string& error);

/// Keeps log messages (all of them, or from `minimum` up) while alive, instead of stderr.
class LogCollector {
public:
    explicit LogCollector(engine::LogLevel minimum = engine::LogLevel::Info);
    ~LogCollector();
    LogCollector(const LogCollector&) = delete;
    LogCollector& operator=(const LogCollector&) = delete;

    struct Line {
        engine::LogLevel level;
        std::string text;
    };
    const std::vector<Line>& lines() const { return lines_; }
    /// Error lines since the last call.
    std::vector<std::string> TakeErrors();

private:
    engine::LogLevel minimum_;
    std::vector<Line> lines_;
    std::size_t taken_ = 0;
    engine::Log::Sink previous_;
};

}  // namespace tools
