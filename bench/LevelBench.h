// The whole-level benchmark, `game --bench`: one level of each kind simulated headless at a fixed
// frame time, reporting per kind the game seconds simulated per wall second, the mean and
// 99th-percentile cost of a frame and the peak resident memory. A kind that no scene of the build
// list plays is reported as not available.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace engine {
struct AppSetup;
class World;
}

namespace bench {

struct KindResult {
    std::string kind;
    /// Empty when no scene of the build list is of this kind.
    std::string scene;
    int frames = 0;
    double gameSeconds = 0;
    /// Wall time spent inside the frames.
    double wallSeconds = 0;
    double meanFrameMs = 0;
    double p99FrameMs = 0;
    /// The dearest frame (the first frames load and bake what later ones reuse).
    double maxFrameMs = 0;
    /// Peak resident memory while this level ran, in megabytes (the process's peak so far when
    /// the kernel cannot reset it).
    double peakResidentMb = 0;
    /// How the simulation stopped: "completed", "failed", "time limit", or an error.
    std::string end;

    bool available() const { return !scene.empty(); }
};

struct LevelBenchOptions {
    std::filesystem::path assets;
    /// Game seconds after which a level that has not ended is stopped.
    double seconds = 120;
    float frameSeconds = 1.0f / 60.0f;
    std::uint64_t seed = 1;
    /// When set, only this scene is played, for its kind; else the first scene of each kind.
    std::string scene;
    /// Plays the level; unset: a finger goes down in the middle of the screen and stays there.
    std::function<void(engine::World&)> autoplay;
};

/// Every kind of level, in LevelType order.
std::vector<KindResult> RunLevelBench(const LevelBenchOptions& options);
/// A table with one line per kind.
std::string FormatResults(const std::vector<KindResult>& results, const LevelBenchOptions& options);

/// Adds `--bench [--scene NAME] [--seconds S] [--frame-time F] [--seed N] [--autoplay]`; with
/// --autoplay the program's bot (`AppSetup::autoplay`) plays.
void AddBenchMode(engine::AppSetup& setup);

}  // namespace bench
