// The program's command line: flags into Options, with a clear message for anything wrong.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace engine {

struct Options {
    bool headless = false;
    std::optional<std::uint64_t> frames;   ///< stop after this many frames
    std::optional<double> seconds;         ///< stop after this much game time
    std::uint64_t seed = 0;                ///< 0: seeded from the clock
    bool seedGiven = false;
    std::string dataDir;                   ///< empty: the XDG data folder
    std::string scene;                     ///< name or build index of the first scene
    std::string assetsDir;                 ///< empty: the default assets folder
    float frameSeconds = 1.0f / 60.0f;     ///< fixed frame time of headless runs
    int windowWidth = 540;                 ///< window size; portrait by default
    int windowHeight = 960;
    std::string screenshot;                ///< PNG written when the run stops (after --frames/--seconds)
    std::string script;                    ///< automation script to run
    std::string audioLog;                  ///< file that lists every sound played (empty: none)
    bool autoplay = false;                 ///< a bot plays
    std::optional<int> deviceMemoryMb;     ///< pretend the device has this much memory
    std::optional<float> batteryLevel;     ///< pretend the battery is at this level (0..1)
    bool adsOffline = false;               ///< no ad network is reachable
    std::optional<float> adFill;           ///< fill rate of both ad networks (0..1)
    std::optional<float> adLatency;        ///< seconds an ad takes to load
    bool help = false;
};

/// Parses argv. Returns nullopt and sets `error` for an unknown flag or a bad value.
std::optional<Options> ParseCommandLine(int argc, const char* const* argv, std::string& error);

/// The help text for --help.
std::string UsageText(const std::string& program);

}  // namespace engine
