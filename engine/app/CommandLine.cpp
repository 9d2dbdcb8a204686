// Command-line parsing.
#include "engine/app/CommandLine.h"

#include <charconv>
#include <cmath>

namespace engine {
namespace {

template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

bool ParseDouble(const std::string& text, double& out) {
    try {
        std::size_t used = 0;
        out = std::stod(text, &used);
        return used == text.size() && std::isfinite(out);
    } catch (...) {
        return false;
    }
}

}  // namespace

std::optional<Options> ParseCommandLine(int argc, const char* const* argv, std::string& error) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = flag + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (flag == "--headless") {
            o.headless = true;
        } else if (flag == "--help" || flag == "-h") {
            o.help = true;
        } else if (flag == "--frames") {
            std::uint64_t n = 0;
            if (!value(v)) return std::nullopt;
            if (!ParseNumber(v, n)) {
                error = "--frames takes a whole number, not '" + v + "'";
                return std::nullopt;
            }
            o.frames = n;
        } else if (flag == "--seconds") {
            double s = 0;
            if (!value(v)) return std::nullopt;
            if (!ParseDouble(v, s) || s < 0) {
                error = "--seconds takes a number of seconds, not '" + v + "'";
                return std::nullopt;
            }
            o.seconds = s;
        } else if (flag == "--seed") {
            if (!value(v)) return std::nullopt;
            if (!ParseNumber(v, o.seed)) {
                error = "--seed takes a whole number, not '" + v + "'";
                return std::nullopt;
            }
            o.seedGiven = true;
        } else if (flag == "--data-dir") {
            if (!value(o.dataDir)) return std::nullopt;
            if (o.dataDir.empty()) {
                error = "--data-dir needs a folder";
                return std::nullopt;
            }
        } else if (flag == "--scene") {
            if (!value(o.scene)) return std::nullopt;
        } else if (flag == "--assets") {
            if (!value(o.assetsDir)) return std::nullopt;
        } else if (flag == "--frame-time") {
            double s = 0;
            if (!value(v)) return std::nullopt;
            if (!ParseDouble(v, s) || s <= 0 || s > 1) {
                error = "--frame-time takes seconds between 0 and 1, not '" + v + "'";
                return std::nullopt;
            }
            o.frameSeconds = static_cast<float>(s);
        } else {
            error = "unknown flag '" + flag + "' (see --help)";
            return std::nullopt;
        }
    }
    return o;
}

std::string UsageText(const std::string& program) {
    return "usage: " + program + R"( [flags]
  --headless            no window or sound; fixed frame time
  --frames N            stop after N frames
  --seconds S           stop after S seconds of game time
  --seed N              seed of the random generator
  --data-dir DIR        folder of the save file (default: $XDG_DATA_HOME/mother-runner)
  --scene NAME|INDEX    open this scene of the build list first
  --assets DIR          assets folder (default: the source tree's assets/)
  --frame-time S        fixed frame time of headless runs (default 1/60)
)";
}

}  // namespace engine
