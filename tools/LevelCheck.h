// The level checker: loads every scene (build list and developer scenes) and every level track,
// and reports each problem with its file and object path: a scene or track that does not load, a
// level list that is empty, a level without a start or a track, a track without a finish line or
// with one that does not lie ahead of the start, and a spawner naming no catalogue entry.
//
//   tools::CheckReport report = tools::CheckProject("assets", {});
//   std::cout << report.Text();   // one "file: object: message" line per problem
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tools/LevelRules.h"

namespace tools {

struct Problem {
    /// The data file at fault, as shown ("assets/resources/Tracks/Game1/Level2.json").
    std::string file;
    /// Path of the object in that file; empty for the file as a whole.
    std::string object;
    std::string message;
};

/// One level of a game scene, for a bot that plays it.
struct LevelToPlay {
    std::filesystem::path assets;
    std::string scene;
    /// Index in the scene's level list.
    int index = 0;
    std::string track;
};

/// Plays a level to its end; empty when it completed, else what went wrong.
using LevelPlayer = std::function<std::string(const LevelToPlay& level)>;

struct CheckOptions {
    LevelRules rules = DefaultLevelRules();
    /// When set, every level must be completed by it as well.
    LevelPlayer playLevel;
    std::uint64_t seed = 1;
    /// Frames each scene runs after loading, so that start-up errors show.
    int startFrames = 5;
};

struct CheckReport {
    std::vector<Problem> problems;
    /// Checks that this build cannot make (a type it does not have yet).
    std::vector<std::string> notes;
    int scenes = 0;
    int levels = 0;

    bool ok() const { return problems.empty(); }
    /// Problems, notes and a summary line.
    std::string Text() const;
};

/// Checks the project in `assets`. The component types must be registered.
CheckReport CheckProject(const std::filesystem::path& assets, const CheckOptions& options = {});

}  // namespace tools
