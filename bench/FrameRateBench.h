// The drawn frame rate, `game --fps-report`: one scene played in a hidden window with the GL
// backend (Mesa's llvmpipe where there is no GPU or no display), every frame drawn at the fixed
// 1/60 s step and timed by wall time, with what the frames drew.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace engine {
struct AppSetup;
class World;
}

namespace bench {

struct FrameRateOptions {
    std::filesystem::path assets;
    std::string scene = "Game 1";
    int width = 540;
    int height = 960;
    /// Game seconds to play; the run also stops when the level leaves its scene.
    double seconds = 30;
    /// Frames drawn first and left out of the figures (meshes, textures and glyphs uploaded).
    int warmupFrames = 30;
    std::uint64_t seed = 1;
    /// Plays the level; unset: a finger goes down in the middle of the screen and stays there.
    std::function<void(engine::World&)> autoplay;
};

struct FrameRateReport {
    std::string renderer;  ///< the GL_RENDERER string
    int quality = 0;
    int samples = 0;  ///< multisampling the scene was drawn with (0 for none)
    int frames = 0;
    double wallSeconds = 0;
    /// CPU time of all the process's threads over the timed frames (the software GL's included).
    double cpuSeconds = 0;
    double meanMs = 0, medianMs = 0, p99Ms = 0, maxMs = 0;
    /// Means per frame.
    double meshes = 0, culled = 0, drawCalls = 0, triangles = 0, sceneQuads = 0, uiQuads = 0;
    std::string end;  ///< "time limit", "left the scene", or an error

    double framesPerSecond() const { return wallSeconds > 0 ? frames / wallSeconds : 0; }
};

/// Plays and times the scene; `error` set (and false) when no window or GL can be had.
bool RunFrameRate(const FrameRateOptions& options, FrameRateReport& report, std::string& error);
std::string FormatFrameRate(const FrameRateReport& report, const FrameRateOptions& options);

/// Adds `--fps-report [--scene NAME] [--window WxH] [--seconds S] [--seed N] [--autoplay]`.
void AddFrameRateMode(engine::AppSetup& setup);

}  // namespace bench
