// Command-line parsing.
#include "engine/app/CommandLine.h"

#include <charconv>
#include <cmath>

namespace engine {
namespace {

// Turns argv into Options, going left to right and stopping at the first fault with a message in
// error. ParseCommandLine matches each flag by name, fetches its value through a small lambda and
// checks the range before storing it, so a returned Options holds only values that passed. Whole
// numbers go through ParseNumber and fractions through ParseDouble; both demand that the entire
// text is used. ParseNumber therefore refuses an empty text, "12x", a leading space, a number too
// large for its type and, for unsigned types, a minus sign.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// std::stod throws when there is no number or it is out of range; the catch turns both into false.
// The length check refuses "1.5s", and isfinite refuses "inf" and "nan", which stod accepts.
// Leading white space passes, unlike in ParseNumber.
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

// A flag given twice keeps its last value: --frames 5 --frames 9 stops after 9. On failure nothing
// parsed so far is handed back.
std::optional<Options> ParseCommandLine(int argc, const char* const* argv, std::string& error) {
    Options o;
    // Index 0 is the program's name, so without arguments the defaults come back.
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        // Moves i past the value, so the loop does not read it as a flag. The next argument is
        // taken as it stands, even with a leading dash, which is how --seconds -1 reaches its own
        // range check and message.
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
            // Parsing goes on after it, so a fault further along is still reported instead of the
            // help.
            o.help = true;
        } else if (flag == "--frames") {
            std::uint64_t n = 0;
            if (!value(v)) return std::nullopt;
            if (!ParseNumber(v, n)) {
                error = "--frames takes a whole number, not '" + v + "'";
                return std::nullopt;
            }
            // Zero is stored as a real limit, distinct from an empty optional, which means no
            // limit.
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
            // Parsed straight into the options, over the full unsigned 64-bit range.
            if (!ParseNumber(v, o.seed)) {
                error = "--seed takes a whole number, not '" + v + "'";
                return std::nullopt;
            }
            // Tells --seed 0 apart from no --seed at all.
            o.seedGiven = true;
        } else if (flag == "--data-dir") {
            if (!value(o.dataDir)) return std::nullopt;
            // An empty text stands for the default folder in Options, so an explicitly empty
            // argument is refused here and cannot pass for the default.
            if (o.dataDir.empty()) {
                error = "--data-dir needs a folder";
                return std::nullopt;
            }
        } else if (flag == "--scene") {
            if (!value(o.scene)) return std::nullopt;
            if (o.scene.empty()) {
                error = "--scene needs a scene name or build index";
                return std::nullopt;
            }
        } else if (flag == "--assets") {
            // Empty is accepted here and means the default assets folder.
            if (!value(o.assetsDir)) return std::nullopt;
        } else if (flag == "--frame-time") {
            double s = 0;
            if (!value(v)) return std::nullopt;
            // Zero is refused because game time would stand still and a --seconds limit would
            // never be reached. Exactly 1 is allowed.
            if (!ParseDouble(v, s) || s <= 0 || s > 1) {
                error = "--frame-time takes seconds between 0 and 1, not '" + v + "'";
                return std::nullopt;
            }
            o.frameSeconds = static_cast<float>(s);
        } else if (flag == "--window") {
            if (!value(v)) return std::nullopt;
            const std::size_t x = v.find('x');
            int w = 0, h = 0;
            // "540x960" splits at index 3 into 540 and 960. "540x960x2" fails, because "960x2" is
            // not a whole number. The missing 'x' is tested first, so the position is valid when
            // it is used to cut the text.
            if (x == std::string::npos || !ParseNumber(v.substr(0, x), w) || !ParseNumber(v.substr(x + 1), h) || w < 64 ||
                h < 64 || w > 8192 || h > 8192) {
                error = "--window takes WIDTHxHEIGHT from 64 to 8192, not '" + v + "'";
                return std::nullopt;
            }
            o.windowWidth = w;
            o.windowHeight = h;
        } else if (flag == "--screenshot") {
            if (!value(o.screenshot)) return std::nullopt;
            if (o.screenshot.empty()) {
                error = "--screenshot needs a file";
                return std::nullopt;
            }
        } else if (flag == "--script") {
            if (!value(o.script)) return std::nullopt;
            if (o.script.empty()) {
                error = "--script needs a file";
                return std::nullopt;
            }
        } else if (flag == "--audio-log") {
            if (!value(o.audioLog)) return std::nullopt;
            if (o.audioLog.empty()) {
                error = "--audio-log needs a file";
                return std::nullopt;
            }
        } else if (flag == "--autoplay") {
            o.autoplay = true;
        } else if (flag == "--device-memory") {
            int mb = 0;
            if (!value(v)) return std::nullopt;
            if (!ParseNumber(v, mb) || mb <= 0) {
                error = "--device-memory takes megabytes, not '" + v + "'";
                return std::nullopt;
            }
            o.deviceMemoryMb = mb;
        } else if (flag == "--battery" || flag == "--ad-fill") {
            // The two flags share one check and differ only in the field they fill. Both ends of
            // the range are allowed.
            double f = 0;
            if (!value(v)) return std::nullopt;
            if (!ParseDouble(v, f) || f < 0 || f > 1) {
                error = flag + " takes a fraction from 0 to 1, not '" + v + "'";
                return std::nullopt;
            }
            (flag == "--battery" ? o.batteryLevel : o.adFill) = static_cast<float>(f);
        } else if (flag == "--ad-latency") {
            double s = 0;
            if (!value(v)) return std::nullopt;
            // Zero is allowed and remains distinct from leaving the flag out.
            if (!ParseDouble(v, s) || s < 0 || s > 60) {
                error = "--ad-latency takes seconds from 0 to 60, not '" + v + "'";
                return std::nullopt;
            }
            o.adLatency = static_cast<float>(s);
        } else if (flag == "--ads-offline") {
            o.adsOffline = true;
        } else {
            // There are no positional arguments, so a stray word ends up here too.
            error = "unknown flag '" + flag + "' (see --help)";
            return std::nullopt;
        }
    }
    return o;
}

// The text ends with a line break so that the caller can append the usage lines of the tool modes.
// The defaults in it are typed by hand: a change to the frame time or window size in Options, or a
// new flag in the parser, has to be repeated here.
std::string UsageText(const std::string& program) {
    return "usage: " + program + R"( [flags]
  --headless            no window or sound; fixed frame time
  --frames N            stop after N frames
  --seconds S           stop after S seconds of game time
  --seed N              seed of the random generator
  --data-dir DIR        folder of the save file (default: $XDG_DATA_HOME/mother-runner)
  --scene NAME|INDEX    open this scene of the build list (or a developer scene) first
  --assets DIR          assets folder (default: the source tree's assets/)
  --frame-time S        fixed frame time of headless runs (default 1/60)
  --window WxH          window size in pixels (default 540x960)
  --screenshot FILE     write a PNG of the last frame when the run stops
  --script FILE         run an automation script (see engine/app/Script.h)
  --audio-log FILE      list every sound played (game time, clip, volume), also headless
  --autoplay            a bot plays
  --device-memory MB    pretend the device has this much memory
  --battery F           pretend the battery is at this level, 0 to 1
  --ads-offline         no ad network is reachable
  --ad-fill F           fill rate of the ad networks, 0 to 1
  --ad-latency S        seconds an ad takes to load
)";
}

}  // namespace engine
