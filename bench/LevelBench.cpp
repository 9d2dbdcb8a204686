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
#include "game/core/GameManager.h"
#include "game/core/LevelType.h"
#include "tools/LevelScan.h"
#include "tools/ToolArgs.h"
#include "tools/ToolWorld.h"

namespace bench {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kKinds = 9;  // LevelType values 0..8

std::string KindName(int kind) {
    if (const engine::EnumInfo* info = engine::TypeRegistry::Instance().FindEnum(typeid(game::LevelType)))
        if (const std::string* name = info->NameOf(kind)) return *name;
    return "kind " + std::to_string(kind);
}

// The peak resident set since the last reset, in megabytes; the kernel resets it on "5" in
// clear_refs.
void ResetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }

double PeakMemoryMb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

game::GameManager* Controller(engine::World& world) {
    const std::vector<game::GameManager*> found = tools::Controllers(world);
    return found.empty() ? nullptr : found.front();
}

bool Shown(const engine::Ref<engine::GameObject>& o) { return o && o->activeInHierarchy(); }

// The first scene of the build list for every kind.
std::map<int, std::string> ScenesByKind(const LevelBenchOptions& options) {
    std::map<int, std::string> out;
    std::string error;
    std::unique_ptr<engine::World> project = tools::MakeToolWorld(options.assets, options.seed, error);
    if (!project) return out;
    const std::vector<std::string> scenes = project->scenes().buildList();
    project.reset();
    for (const std::string& name : scenes) {
        if (!options.scene.empty() && name != options.scene) continue;
        std::unique_ptr<engine::World> world = tools::OpenScene(options.assets, name, options.seed, error);
        if (!world) continue;
        if (game::GameManager* manager = Controller(*world); manager && !manager->Levels.empty())
            out.emplace(static_cast<int>(manager->levelType), name);
    }
    return out;
}

void Simulate(const LevelBenchOptions& options, KindResult& result) {
    std::string error;
    ResetPeakMemory();
    std::unique_ptr<engine::World> world = tools::OpenScene(options.assets, result.scene, options.seed, error);
    if (!world) {
        result.end = "error: " + error;
        return;
    }
    // The null renderer still gathers every frame's draw lists, as a device's CPU would.
    const engine::ScreenSize screen{540, 960};
    world->Module<engine::RenderSystem>().SetRenderer(std::make_unique<engine::NullRenderer>(screen));
    world->Module<engine::UiInput>().SetScreenSize(screen);
    const int sceneId = world->scenes().activeScene().id();
    if (options.autoplay) {
        options.autoplay(*world);
    } else {
        world->Module<engine::UiInput>().Inject(engine::PointerEvent::Down({screen.width * 0.5f, screen.height * 0.5f}));
    }
    std::vector<double> frameMs;
    frameMs.reserve(static_cast<std::size_t>(options.seconds / options.frameSeconds) + 1);
    const double startTime = world->time().time;
    result.end = "time limit";
    while (world->time().time - startTime + 1e-9 < options.seconds) {
        const Clock::time_point t0 = Clock::now();
        world->Step(options.frameSeconds);
        frameMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        if (world->fatalError()) {
            result.end = "error: " + *world->fatalError();
            break;
        }
        const engine::Scene& active = world->scenes().activeScene();
        if (active.id() != sceneId) {
            result.end = active.name() == result.scene ? "failed (reloaded)" : "completed (to '" + active.name() + "')";
            break;
        }
        if (game::GameManager* manager = game::GameManager::Instance.get();
            manager && (Shown(manager->LvlFailscreen) || Shown(manager->LvlFailscreenOnEnd))) {
            result.end = "failed";
            break;
        }
    }
    result.frames = static_cast<int>(frameMs.size());
    result.gameSeconds = world->time().time - startTime;
    for (double ms : frameMs) result.wallSeconds += ms / 1000.0;
    if (!frameMs.empty()) {
        result.meanFrameMs = result.wallSeconds * 1000.0 / static_cast<double>(frameMs.size());
        std::vector<double> sorted = frameMs;
        const std::size_t at = std::min(sorted.size() - 1, static_cast<std::size_t>(0.99 * static_cast<double>(sorted.size())));
        std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(at), sorted.end());
        result.p99FrameMs = sorted[at];
        result.maxFrameMs = *std::max_element(sorted.begin(), sorted.end());
    }
    world.reset();
    result.peakResidentMb = PeakMemoryMb();
}

std::string Fixed(double v, int digits) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", digits, v);
    return text;
}

}  // namespace

std::vector<KindResult> RunLevelBench(const LevelBenchOptions& options) {
    tools::LogCollector quiet(engine::LogLevel::Error);
    const std::map<int, std::string> scenes = ScenesByKind(options);
    std::vector<KindResult> results;
    for (int kind = 0; kind < kKinds; ++kind) {
        KindResult r;
        r.kind = KindName(kind);
        if (auto it = scenes.find(kind); it != scenes.end()) {
            r.scene = it->second;
            Simulate(options, r);
        }
        results.push_back(std::move(r));
    }
    return results;
}

std::string FormatResults(const std::vector<KindResult>& results, const LevelBenchOptions& options) {
    std::ostringstream out;
    char line[256];
    out << "one level per kind, headless (null renderer at 540x960), frame " << Fixed(options.frameSeconds * 1000.0, 3) << " ms, at most "
        << Fixed(options.seconds, 0) << " game s, " << (options.autoplay ? "the bot plays" : "finger held in the middle")
        << "\n";
    std::snprintf(line, sizeof line, "%-16s %-12s %7s %8s %9s %8s %8s %8s %8s  %s\n", "kind", "scene", "frames", "game s",
                  "game s/s", "mean ms", "p99 ms", "max ms", "peak MB", "end");
    out << line;
    for (const KindResult& r : results) {
        if (!r.available()) {
            std::snprintf(line, sizeof line, "%-16s not available (%s)\n", r.kind.c_str(),
                          options.scene.empty() ? "no scene of this kind in the build list" : "not this scene's kind");
        } else {
            const double rate = r.wallSeconds > 0 ? r.gameSeconds / r.wallSeconds : 0;
            std::snprintf(line, sizeof line, "%-16s %-12s %7d %8.1f %9.0f %8.3f %8.3f %8.2f %8.1f  %s\n", r.kind.c_str(),
                          r.scene.c_str(), r.frames, r.gameSeconds, rate, r.meanFrameMs, r.p99FrameMs, r.maxFrameMs,
                          r.peakResidentMb, r.end.c_str());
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
             const std::function<void(engine::World&)>& bot = program.autoplay;
             const std::optional<engine::Options> o = tools::ParseModeArgs(args, "--bench", static_cast<bool>(bot));
             if (!o) return 2;
             LevelBenchOptions options;
             options.assets = o->assetsDir.empty() ? engine::DefaultAssetsRoot() : std::filesystem::path(o->assetsDir);
             if (o->seconds) options.seconds = *o->seconds;
             options.frameSeconds = o->frameSeconds;
             if (o->seedGiven) options.seed = o->seed;
             options.scene = o->scene;
             if (o->autoplay) options.autoplay = bot;
             const std::vector<KindResult> results = RunLevelBench(options);
             std::cout << FormatResults(results, options);
             for (const KindResult& r : results)
                 if (r.end.rfind("error", 0) == 0) return 1;
             return 0;
         }});
}

}  // namespace bench
