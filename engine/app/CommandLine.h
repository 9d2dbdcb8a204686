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
    bool help = false;
};

/// Parses argv. Returns nullopt and sets `error` for an unknown flag or a bad value.
std::optional<Options> ParseCommandLine(int argc, const char* const* argv, std::string& error);

/// The help text for --help.
std::string UsageText(const std::string& program);

}  // namespace engine
