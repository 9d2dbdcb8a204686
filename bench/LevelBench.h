// The whole-level benchmark, `game --bench`: the busiest level of each kind (the one with the most
// objects once its content is in) simulated headless at a fixed frame time, reporting per kind
// the cost of a frame with and without gathering what it would draw, its median, 99th percentile
// and dearest frame, how many frames cost over three times the median, and the peak resident
// memory. The bot's own thinking is timed apart and left out: it is the player, not the game. A
// kind that no scene of the build list plays is reported as not available.
#pragma once

#include <cstddef>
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
    /// The level played, counted from 1, and how many objects the world held with it loaded.
    int level = 0;
    std::size_t objects = 0;
    int frames = 0;
    double gameSeconds = 0;
    /// Wall time spent inside the frames, the bot's thinking left out.
    double wallSeconds = 0;
    /// A whole frame, with the draw lists gathered as a device's CPU would.
    double meanFrameMs = 0;
    /// Of that, the drawing phase (gathering the draw lists for the null renderer).
    double meanDrawMs = 0;
    /// The frame without its drawing phase: mean, median, 99th percentile, dearest.
    double meanSimMs = 0;
    double medianSimMs = 0;
    double p99FrameMs = 0;
    /// The dearest frame (the first frames load and bake what later ones reuse).
    double maxFrameMs = 0;
    /// Frames without drawing that cost over three times the median.
    int slowFrames = 0;
    /// The bot's thinking per frame, left out of the figures above.
    double meanBotMs = 0;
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
    /// When set, only this scene is played, for its kind; else every scene of each kind is
    /// searched for the kind's busiest level.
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
