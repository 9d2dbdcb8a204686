// The tool modes' command lines.
#include "tools/ToolModes.h"

#include <iostream>

#include "engine/app/Application.h"
#include "engine/data/Project.h"
#include "engine/data/Resources.h"
#include "game/core/GameManager.h"
#include "game/core/LevelProperty.h"
#include "tools/LevelScan.h"
#include "tools/ToolArgs.h"
#include "tools/ToolWorld.h"
#include "tools/TrackMap.h"

namespace tools {
namespace {

// Turns the arguments of the two tool modes into a run and an exit code: 0 for success, 1 when the
// project has problems or the map cannot be made, 2 when the command line is unusable. Each mode
// copies its arguments, takes out its own flags, passes the rest to ParseRest, then does its work
// and writes to the streams it was given. AddToolModes registers both and binds them to the
// standard streams.
std::filesystem::path AssetsOf(const engine::Options& o) {
    return o.assetsDir.empty() ? engine::DefaultAssetsRoot() : std::filesystem::path(o.assetsDir);
}

bool ParseScale(const std::string& text, float low, float high, float& out) {
    try {
        std::size_t used = 0;
        const float v = std::stof(text, &used);
        // stof stops at the first character it cannot use, so "8px" reads 8 with one character
        // used and is refused. The range test is negated so that NaN, which fails both
        // comparisons, is refused too.
        if (used != text.size() || !(v >= low && v <= high)) return false;
        out = v;
        return true;
    } catch (...) {
        // stof throws when there is no number or it does not fit a float; `out` then keeps its old
        // value.
        return false;
    }
}

}  // namespace

int RunCheckMode(const std::vector<std::string>& args, const LevelPlayer& playLevel, std::ostream& out, std::ostream& err) {
    std::vector<std::string> rest = args;
    // Has to go before ParseRest, which reports flags it does not know.
    TakeFlag(rest, "--check");
    std::string error;
    const std::optional<engine::Options> options = ParseRest(rest, error);
    if (!options) {
        err << "game --check: " << error << '\n';
        return 2;
    }
    CheckOptions check;
    check.playLevel = playLevel;
    // Without a seed on the command line, CheckOptions keeps its own default.
    if (options->seedGiven) check.seed = options->seed;
    const CheckReport report = CheckProject(AssetsOf(*options), check);
    out << report.Text();
    return report.ok() ? 0 : 1;
}

int RunTrackMapMode(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::vector<std::string> rest = args;
    std::string level, file, scale, stretch, error;
    // The chain stops at the first flag lacking a value, which leaves that flag's message in
    // `error`.
    const bool parsed = TakeValue(rest, "--track-map", level, error) && TakeValue(rest, "--out", file, error) &&
                        TakeValue(rest, "--scale", scale, error) && TakeValue(rest, "--stretch", stretch, error);
    MapStyle style;
    style.legend = !TakeFlag(rest, "--no-legend");
    // Parsing is skipped after a failed TakeValue, so the earlier message is the one shown.
    const std::optional<engine::Options> options = parsed ? ParseRest(rest, error) : std::nullopt;
    // Each check may overwrite `error`, so the last failure is reported: with no --out and a scale
    // of 50, the message is about the scale.
    if (options && file.empty()) error = "--out FILE is needed";
    if (options && !scale.empty() && !ParseScale(scale, 1.0f, 40.0f, style.pixelsPerMetre))
        error = "--scale takes pixels per metre from 1 to 40, not '" + scale + "'";
    if (options && !stretch.empty() && !ParseScale(stretch, 1.0f, 10.0f, style.lateralStretch))
        error = "--stretch takes a factor from 1 to 10, not '" + stretch + "'";
    if (!options || !error.empty()) {
        err << "game --track-map: " << error << '\n';
        return 2;
    }

    const std::filesystem::path assets = AssetsOf(*options);
    const std::optional<LevelAddress> address = FindLevel(assets, level, error);
    if (!address) {
        err << "game --track-map: " << error << '\n';
        return 1;
    }
    // Must exist before the scene opens to catch its load errors. Being declared before the world,
    // it is also destroyed after it.
    LogCollector logs(engine::LogLevel::Error);
    // FindLevel's world is already gone, so the scene is opened again, with the same seed of 1,
    // and the index refers to the same list.
    std::unique_ptr<engine::World> world = OpenScene(assets, address->scene, 1, error);
    const std::vector<game::GameManager*> managers = world ? Controllers(*world) : std::vector<game::GameManager*>();
    const auto index = static_cast<std::size_t>(address->index);
    // The tests run left to right, so front() and Levels[index] are reached only when they exist.
    // The entry itself may still be null.
    game::LevelProperty* property =
        !managers.empty() && index < managers.front()->Levels.size() ? managers.front()->Levels[index].get() : nullptr;
    if (!property) {
        // `error` is empty when the scene opened but the level was not found in it.
        err << "game --track-map: " << (error.empty() ? "the level is gone" : error) << '\n';
        return 1;
    }
    const std::string track = TrackPath(*property);
    const engine::GameObject* content = world->Module<engine::Resources>().Load(track);
    if (!content) {
        err << "game --track-map: the track '" << track << "' loads nothing";
        // Nothing has been taken before, so this includes errors logged while the scene was
        // opening.
        for (const std::string& e : logs.TakeErrors()) err << ": " << e;
        err << '\n';
        return 1;
    }
    TrackMapData map = ReadTrackMap(*world, *property, *content, DefaultLevelRules());
    // The index counts from 0 and the title from 1, as in SCENE:N: index 2 is shown as "level 3".
    map.title = address->scene + " - level " + std::to_string(address->index + 1) + " - " + track;
    if (!WritePng(DrawTrackMap(map, style), file, error)) {
        err << "game --track-map: " << error << '\n';
        return 1;
    }
    out << "track map of " << map.title << " written to " << file << '\n';
    return 0;
}

void AddToolModes(engine::AppSetup& setup, LevelPlayer playLevel) {
    // playLevel is captured by value because the mode runs after this function has returned.
    setup.modes.push_back({"--check",
                           "  --check               check every scene and level track, list the problems (exit 1 if any)\n",
                           [playLevel](const std::vector<std::string>& args, const engine::AppSetup&) {
                               return RunCheckMode(args, playLevel, std::cout, std::cerr);
                           }});
    setup.modes.push_back({"--track-map",
                           "  --track-map LEVEL --out FILE [--scale PX] [--stretch F] [--no-legend]\n"
                           "                        top-view PNG of one level; LEVEL is SCENE:N or a track path\n",
                           [](const std::vector<std::string>& args, const engine::AppSetup&) {
                               return RunTrackMapMode(args, std::cout, std::cerr);
                           }});
}

}  // namespace tools
