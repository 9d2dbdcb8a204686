// The whole-level benchmark.
#include "bench/LevelBench.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

#include "engine/app/Application.h"
#include "engine/core/Scene.h"
#include "engine/data/Project.h"
#include "engine/data/Reflection.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiInput.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/core/LevelType.h"
#include "tools/LevelScan.h"
#include "tools/ToolArgs.h"
#include "tools/ToolWorld.h"

namespace bench {
namespace {

using Clock = std::chrono::steady_clock;

// RunLevelBench makes one row for each value below this, so it must grow with the enum or the new
// kinds get no row.
constexpr int kKinds = 9;  // LevelType values 0..8

// Falls back to a text such as "kind 3" when the enum is not registered or has no name for the
// value.
std::string KindName(int kind) {
    if (const engine::EnumInfo* info = engine::TypeRegistry::Instance().FindEnum(typeid(game::LevelType)))
        if (const std::string* name = info->NameOf(kind)) return *name;
    return "kind " + std::to_string(kind);
}

// The peak resident set since the last reset, in megabytes; the kernel resets it on "5" in
// clear_refs.
void ResetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }

// The line gives kilobytes after the label. substr(6) drops "VmHWM:", stod skips the blanks and
// stops at the unit, so 204800 kB becomes 200. Without such a line the result is 0.
double PeakMemoryMb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

// The first controller found, or null; it belongs to the world and must not be kept beyond it.
game::GameManager* Controller(engine::World& world) {
    const std::vector<game::GameManager*> found = tools::Controllers(world);
    return found.empty() ? nullptr : found.front();
}

// An unset reference counts as not shown, so callers need no null test of their own.
bool Shown(const engine::Ref<engine::GameObject>& o) { return o && o->activeInHierarchy(); }

// Stamps the time when its slot's turn comes in the drawing phase and at the end of the frame.
// Two of them around a slot time what that slot's modules do there.
template <int Slot>
class PhaseClock final : public engine::WorldModule {
public:
    // Taken from a plain integer so that a clock can sit in a slot one before or after a named
    // one.
    static constexpr engine::ModuleSlot kSlot = static_cast<engine::ModuleSlot>(Slot);
    using WorldModule::WorldModule;
    // The stamps are overwritten on every frame, so they must be read after one step and before
    // the next.
    void Render() override { render = Clock::now(); }
    void FrameEnd() override { end = Clock::now(); }
    Clock::time_point render, end;
};
// The clocks go at this number minus one and plus one. Renumbering ModuleSlot, or putting modules
// into those neighbouring slots, can change what falls between the two stamps.
constexpr int kDrawing = static_cast<int>(engine::ModuleSlot::Render);
constexpr int kGame = static_cast<int>(engine::ModuleSlot::Game);  // the bot plays at the end of the frame here

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Candidate {
    // A scene name and an index, not a pointer, because the world in which the level was counted
    // is destroyed before the level is played.
    std::string scene;
    int level = 0;  // index in the scene's list
    std::size_t objects = 0;
};

// A tool world with `scene` open and its level `index` chosen, as a save that has come that far.
std::unique_ptr<engine::World> OpenLevel(const LevelBenchOptions& options, const std::string& scene, int index,
                                         std::string& error) {
    // The level numbers are written before LoadScene so that the scene finds them when it starts.
    // One frame is then stepped, and a fatal error by that point is handed back through `error`
    // with a null world.
    std::unique_ptr<engine::World> world = tools::MakeToolWorld(options.assets, options.seed, error);
    if (!world) return nullptr;
    game::GameData::SetLevelNo(0);
    game::GameData::SetSubLevelNo(index);
    game::GameData::SetVisibleSubLevelNo(index);
    world->scenes().LoadScene(scene);
    world->Step(options.frameSeconds);
    if (world->fatalError()) {
        error = *world->fatalError();
        return nullptr;
    }
    return world;
}

// For every kind, the level of the build list's scenes that holds the most objects once its
// content has loaded (a second in).
std::map<int, Candidate> BusiestLevels(const LevelBenchOptions& options) {
    std::map<int, Candidate> out;
    std::string error;
    // This world serves only to read the build list; the names are copied out and it is destroyed
    // before the scenes are opened.
    std::unique_ptr<engine::World> project = tools::MakeToolWorld(options.assets, options.seed, error);
    if (!project) return out;
    const std::vector<std::string> scenes = project->scenes().buildList();
    project.reset();
    for (const std::string& name : scenes) {
        if (!options.scene.empty() && name != options.scene) continue;
        // Opened once to learn the scene's kind and its number of levels. Both are copied before
        // the world is reset, since the manager goes with it. A scene that does not open, has no
        // controller or lists no levels is passed over.
        std::unique_ptr<engine::World> world = tools::OpenScene(options.assets, name, options.seed, error);
        game::GameManager* manager = world ? Controller(*world) : nullptr;
        if (!manager || manager->Levels.empty()) continue;
        const int kind = static_cast<int>(manager->levelType);
        const int levels = static_cast<int>(manager->Levels.size());
        world.reset();
        for (int index = 0; index < levels; ++index) {
            // Each level gets a new world, so objects left by one cannot count towards the next.
            std::unique_ptr<engine::World> level = OpenLevel(options, name, index, error);
            if (!level) continue;
            for (int frame = 0; frame < 60; ++frame) level->Step(options.frameSeconds);
            const std::size_t objects = level->objectCount();
            // The first level of a kind is inserted as it is; a later one must hold strictly more
            // objects to replace it. With counts of 500, 700 and 700 the second level is kept, so
            // ties go to the earlier one.
            auto [it, fresh] = out.try_emplace(kind, Candidate{name, index, objects});
            if (!fresh && objects > it->second.objects) it->second = {name, index, objects};
        }
    }
    return out;
}

// The first drawn frame of a process bakes what every later one shares (the font's glyphs, the
// sprite atlas), as the game does behind its splash screen: done once before anything is timed.
void WarmUp(const LevelBenchOptions& options, const Candidate& candidate) {
    // A failure to open is not reported here: this level is opened again by Simulate, which puts
    // its error in the result.
    std::string error;
    std::unique_ptr<engine::World> world = OpenLevel(options, candidate.scene, candidate.level, error);
    if (!world) return;
    // A renderer is set so that these frames go through the drawing phase, where the shared pieces
    // are baked.
    world->Module<engine::RenderSystem>().SetRenderer(std::make_unique<engine::NullRenderer>(engine::ScreenSize{540, 960}));
    for (int frame = 0; frame < 2; ++frame) world->Step(options.frameSeconds);
}

// Plays one level to its end or to the time limit and fills in the result. Scene, level and object
// count are set before opening, so a level that fails to open can still be named.
void Simulate(const LevelBenchOptions& options, const Candidate& candidate, KindResult& result) {
    std::string error;
    // Reset before the world is opened, so that the peak includes loading this level but not the
    // levels measured before it.
    ResetPeakMemory();
    result.scene = candidate.scene;
    // The index counts from 0, the printed level from 1.
    result.level = candidate.level + 1;
    result.objects = candidate.objects;
    std::unique_ptr<engine::World> world = OpenLevel(options, candidate.scene, candidate.level, error);
    if (!world) {
        result.end = "error: " + error;
        return;
    }
    // The null renderer still gathers every frame's draw lists, as a device's CPU would.
    const engine::ScreenSize screen{540, 960};
    world->Module<engine::RenderSystem>().SetRenderer(std::make_unique<engine::NullRenderer>(screen));
    world->Module<engine::UiInput>().SetScreenSize(screen);
    // Two pairs of clocks: the first brackets the drawing slot and is read through `render`, the
    // second brackets the game slot and is read through `end`.
    auto& beforeDrawing = world->Module<PhaseClock<kDrawing - 1>>();
    auto& afterDrawing = world->Module<PhaseClock<kDrawing + 1>>();
    auto& beforeBot = world->Module<PhaseClock<kGame - 1>>();
    auto& afterBot = world->Module<PhaseClock<kGame + 1>>();
    const int sceneId = world->scenes().activeScene().id();
    if (options.autoplay) {
        options.autoplay(*world);
    } else {
        world->Module<engine::UiInput>().Inject(engine::PointerEvent::Down({screen.width * 0.5f, screen.height * 0.5f}));
    }
    std::vector<double> frameMs, simMs;
    // Room for the whole run at once, so the lists need not grow while it is measured: 10 s at
    // 0.02 s is about 500 entries.
    frameMs.reserve(static_cast<std::size_t>(options.seconds / options.frameSeconds) + 1);
    simMs.reserve(frameMs.capacity());
    double drawTotal = 0, botTotal = 0;
    const double startTime = world->time().time;
    result.end = "time limit";
    // The small tolerance stops a time that rounds just under the limit from adding one more
    // frame.
    while (world->time().time - startTime + 1e-9 < options.seconds) {
        const Clock::time_point t0 = Clock::now();
        world->Step(options.frameSeconds);
        const double whole = Ms(Clock::now() - t0);
        // Both parts are cut out of the whole: a step of 5.0 ms with 1.0 for the bot and 1.5 for
        // drawing is recorded as a frame of 4.0 and a simulation of 2.5. Without a bot the same
        // subtraction is made, for whatever runs between those clocks.
        const double bot = Ms(afterBot.end - beforeBot.end);
        const double draw = Ms(afterDrawing.render - beforeDrawing.render);
        frameMs.push_back(whole - bot);
        simMs.push_back(whole - bot - draw);
        drawTotal += draw;
        botTotal += bot;
        // The checks come after the frame is recorded, so the last frame, including one that
        // changes the scene, is part of the figures.
        if (world->fatalError()) {
            result.end = "error: " + *world->fatalError();
            break;
        }
        const engine::Scene& active = world->scenes().activeScene();
        if (active.id() != sceneId) {
            // The id has changed, so a new scene was loaded: the same name means that the level
            // started over, another name that the game moved on.
            result.end = active.name() == result.scene ? "failed (reloaded)" : "completed (to '" + active.name() + "')";
            break;
        }
        // Looked up anew on each frame and tested for null. A visible fail screen ends the run at
        // once, so that time spent waiting on it does not dilute the figures.
        if (game::GameManager* manager = game::GameManager::Instance.get();
            manager && (Shown(manager->LvlFailscreen) || Shown(manager->LvlFailscreenOnEnd))) {
            result.end = "failed";
            break;
        }
    }
    result.frames = static_cast<int>(frameMs.size());
    // Game time, which can be far from wallSeconds, the sum of the measured frame costs without
    // the bot.
    result.gameSeconds = world->time().time - startTime;
    for (double ms : frameMs) result.wallSeconds += ms / 1000.0;
    if (!frameMs.empty()) {
        const double n = static_cast<double>(frameMs.size());
        result.meanFrameMs = result.wallSeconds * 1000.0 / n;
        result.meanDrawMs = drawTotal / n;
        result.meanBotMs = botTotal / n;
        // Sorted from the times without drawing. The median, p99FrameMs and maxFrameMs all come
        // from this list, so despite their names the last two leave drawing out, as the table's
        // heading says.
        std::vector<double> sorted = simMs;
        std::sort(sorted.begin(), sorted.end());
        // The same as the mean of simMs, because each entry there is the frame less its drawing.
        result.meanSimMs = result.meanFrameMs - result.meanDrawMs;
        result.medianSimMs = sorted[sorted.size() / 2];
        // Truncated and held to the last element: 250 frames give 247.5, so element 247.
        result.p99FrameMs = sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(0.99 * n))];
        result.maxFrameMs = sorted.back();
        // Strictly more than three times the median: with a median of 2 ms, a frame of 6.0 is not
        // counted and one of 6.1 is.
        result.slowFrames = static_cast<int>(
            std::count_if(simMs.begin(), simMs.end(), [&](double ms) { return ms > 3.0 * result.medianSimMs; }));
    }
    world.reset();
    // The kernel keeps the highest value, so reading it after the world is gone still gives the
    // peak of the run, with the teardown included.
    result.peakResidentMb = PeakMemoryMb();
}

std::string Fixed(double v, int digits) {
    char text[32];
    // The star takes the number of decimals from `digits`: 16.6667 with 3 gives "16.667".
    std::snprintf(text, sizeof text, "%.*f", digits, v);
    return text;
}

}  // namespace

std::vector<KindResult> RunLevelBench(const LevelBenchOptions& options) {
    tools::LogCollector quiet(engine::LogLevel::Error);
    // The search steps through many worlds, so it is finished before anything is timed. The map is
    // ordered by kind, so the warm-up uses the lowest kind found.
    const std::map<int, Candidate> levels = BusiestLevels(options);
    if (!levels.empty()) WarmUp(options, levels.begin()->second);
    std::vector<KindResult> results;
    // Kinds without a level still get a row with just their name, which keeps the table's shape
    // the same from run to run.
    for (int kind = 0; kind < kKinds; ++kind) {
        KindResult r;
        r.kind = KindName(kind);
        if (auto it = levels.find(kind); it != levels.end()) Simulate(options, it->second, r);
        results.push_back(std::move(r));
    }
    return results;
}

std::string FormatResults(const std::vector<KindResult>& results, const LevelBenchOptions& options) {
    std::ostringstream out;
    char line[256];
    out << "the busiest level per kind, headless (null renderer at 540x960), frame " << Fixed(options.frameSeconds * 1000.0, 3)
        << " ms, at most " << Fixed(options.seconds, 0) << " game s, "
        << (options.autoplay ? "the bot plays (its thinking left out)" : "finger held in the middle") << "\n"
        << "frame: the whole frame; draw: its drawing phase; the rest is the frame without drawing, in microseconds\n";
    // The column widths must match those of the data rows below. The end text comes last and has
    // no width, so a long one does not shift the other columns.
    std::snprintf(line, sizeof line, "%-16s %-13s %5s %7s %6s %8s %7s %7s %7s %7s %8s %5s %7s  %s\n", "kind", "scene", "level",
                  "objects", "frames", "frame us", "draw us", "mean us", "median", "p99 us", "max us", ">3x", "peak MB", "end");
    out << line;
    for (const KindResult& r : results) {
        if (!r.available()) {
            // Tells a kind that the build list lacks from one left out because a single scene was
            // asked for.
            std::snprintf(line, sizeof line, "%-16s not available (%s)\n", r.kind.c_str(),
                          options.scene.empty() ? "no scene of this kind in the build list" : "not this scene's kind");
        } else {
            // Times are held in milliseconds and printed in microseconds, hence the factor: 2.5
            // prints as 2500.0.
            std::snprintf(line, sizeof line, "%-16s %-13s %5d %7zu %6d %8.1f %7.1f %7.1f %7.1f %7.1f %8.0f %5d %7.1f  %s\n",
                          r.kind.c_str(), r.scene.c_str(), r.level, r.objects, r.frames, 1000 * r.meanFrameMs,
                          1000 * r.meanDrawMs, 1000 * r.meanSimMs, 1000 * r.medianSimMs, 1000 * r.p99FrameMs,
                          1000 * r.maxFrameMs, r.slowFrames, r.peakResidentMb, r.end.c_str());
        }
        out << line;
    }
    return out.str();
}

void AddBenchMode(engine::AppSetup& setup) {
    setup.modes.push_back(
        {"--bench",
         "  --bench               simulate one level of each kind headless and print frame costs\n"
         "                        (with --scene NAME, --seconds S, --frame-time F, --seed N, --autoplay)\n",
         [](const std::vector<std::string>& args, const engine::AppSetup& program) {
             // A reference into `program`; the parser is told whether there is a bot at all.
             const std::function<void(engine::World&)>& bot = program.autoplay;
             const std::optional<engine::Options> o = tools::ParseModeArgs(args, "--bench", static_cast<bool>(bot));
             if (!o) return 2;
             LevelBenchOptions options;
             options.assets = o->assetsDir.empty() ? engine::DefaultAssetsRoot() : std::filesystem::path(o->assetsDir);
             if (o->seconds) options.seconds = *o->seconds;
             // Taken in any case, unlike seconds and seed, which replace the defaults only when
             // they were given.
             options.frameSeconds = o->frameSeconds;
             if (o->seedGiven) options.seed = o->seed;
             // Left empty, it lets the scenes of the whole build list compete.
             options.scene = o->scene;
             if (o->autoplay) options.autoplay = bot;
             const std::vector<KindResult> results = RunLevelBench(options);
             std::cout << FormatResults(results, options);
             // Checked after the table is printed, so one bad level does not hide the others'
             // figures. A level that ends as "failed" is a result, not an error, and leaves the
             // exit code at 0.
             for (const KindResult& r : results)
                 if (r.end.rfind("error", 0) == 0) return 1;
             return 0;
         }});
}

}  // namespace bench
