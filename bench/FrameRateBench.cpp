// The drawn frame rate of one scene.
#include "bench/FrameRateBench.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <vector>

#include <sys/resource.h>

#include "engine/app/Application.h"
#include "engine/core/Scene.h"
#include "engine/data/Project.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "engine/ui/UiInput.h"
#include "tools/ToolArgs.h"
#include "tools/ToolWorld.h"

namespace bench {
namespace {

using Clock = std::chrono::steady_clock;
// Game time advances by this much a frame however long the drawing takes, so slow drawing
// lengthens the run in wall time but does not change the game's step.
constexpr float kFrame = 1.0f / 60.0f;

// CPU seconds of every thread of the process (the software GL draws on threads of its own).
double ProcessCpuSeconds() {
    // User and system time are added, with the microsecond parts divided by 1e6 to make seconds.
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Takes its own copy, since sorting would reorder the caller's list. The index is truncated and
// held to the last element: for 250 frames q = 0.99 gives 247.5, so element 247; for 4 frames q =
// 0.5 gives element 2, the upper of the middle pair.
double Percentile(std::vector<double> sorted, double q) {
    if (sorted.empty()) return 0;
    std::sort(sorted.begin(), sorted.end());
    return sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(q * static_cast<double>(sorted.size())))];
}

}  // namespace

// False means that the run could not begin. An error raised while playing still returns true and
// is told in report.end, so callers must look at both. Wall time is added to what the report
// holds, so pass a fresh one.
bool RunFrameRate(const FrameRateOptions& options, FrameRateReport& report, std::string& error) {
    tools::LogCollector quiet(engine::LogLevel::Error);
    engine::WindowOptions wo;
    wo.width = options.width;
    wo.height = options.height;
    wo.hidden = true;
    // With vsync on, a step could wait for the display, and the timings would show its refresh
    // rate instead of the cost of the frame.
    wo.vsync = false;
    // The window outlives the world that draws into it.
    std::unique_ptr<engine::Window> window = engine::Window::Create(wo, error);
    if (!window) return false;
    std::unique_ptr<engine::World> world = tools::OpenScene(options.assets, options.scene, options.seed, error);
    if (!world) return false;
    auto gl = std::make_unique<engine::GlRenderer>(*window);
    if (!gl->ok()) {
        error = gl->error();
        return false;
    }
    // The name is read before the renderer is moved into the render system; after the move `gl` is
    // empty and the loop reaches the renderer through `render`.
    report.renderer = gl->rendererName();
    auto& render = world->Module<engine::RenderSystem>();
    render.SetRenderer(std::move(gl));
    // The size comes from the window itself, not from the options, so that the pointer position
    // and the UI agree with what was opened.
    const engine::ScreenSize screen = window->size();
    world->Module<engine::UiInput>().SetScreenSize(screen);
    if (options.autoplay) {
        options.autoplay(*world);
    } else {
        // No matching release is injected, so the finger stays down for the whole run.
        world->Module<engine::UiInput>().Inject(engine::PointerEvent::Down({screen.width * 0.5f, screen.height * 0.5f}));
    }

    // Compared by id, so loading a scene of the same name afresh also ends the run.
    const int sceneId = world->scenes().activeScene().id();
    std::vector<double> frameMs;
    double meshes = 0, culled = 0, calls = 0, triangles = 0, sceneQuads = 0, uiQuads = 0;
    const double startTime = world->time().time;
    double cpuStart = 0;
    report.end = "time limit";
    // The limit is in game time and includes the warm-up: 30 s is about 1800 frames, of which
    // about 1770 are timed after 30 of warm-up. The 1e-9 keeps a sum that rounds just below the
    // limit from adding another frame.
    for (int frame = 0; world->time().time - startTime + 1e-9 < options.seconds; ++frame) {
        // Taken just before the first timed step, so that the warm-up's CPU time stays out.
        if (frame == options.warmupFrames) cpuStart = ProcessCpuSeconds();
        const Clock::time_point t0 = Clock::now();
        world->Step(kFrame);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        // Both checks come before the frame is recorded, so a frame that fails or changes the
        // scene is not in the figures. They also run during warm-up, which can leave no timed
        // frames at all.
        if (world->fatalError()) {
            report.end = "error: " + *world->fatalError();
            break;
        }
        if (world->scenes().activeScene().id() != sceneId) {
            report.end = "left the scene";
            break;
        }
        if (frame < options.warmupFrames) continue;
        frameMs.push_back(ms);
        // Read after the step, so the numbers belong to the frame just timed.
        const engine::RenderStats& s = render.renderer()->stats();
        meshes += s.meshDraws;
        culled += s.culled;
        calls += s.drawCalls;
        triangles += static_cast<double>(s.triangles);
        sceneQuads += s.sceneQuads;
        uiQuads += s.uiQuads;
        report.samples = s.samples;
    }
    // If the run ended during warm-up, cpuStart was not taken, so the figure is 0 and not a
    // difference from nothing.
    report.cpuSeconds = frameMs.empty() ? 0 : ProcessCpuSeconds() - cpuStart;
    report.quality = render.settings.qualityLevel;
    report.frames = static_cast<int>(frameMs.size());
    for (double ms : frameMs) report.wallSeconds += ms / 1000.0;
    // Guards the divisions by n; without timed frames the means keep their defaults of 0.
    if (!frameMs.empty()) {
        const double n = static_cast<double>(frameMs.size());
        report.meanMs = report.wallSeconds * 1000.0 / n;
        report.medianMs = Percentile(frameMs, 0.5);
        report.p99Ms = Percentile(frameMs, 0.99);
        report.maxMs = *std::max_element(frameMs.begin(), frameMs.end());
        report.meshes = meshes / n;
        report.culled = culled / n;
        report.drawCalls = calls / n;
        report.triangles = triangles / n;
        report.sceneQuads = sceneQuads / n;
        report.uiQuads = uiQuads / n;
    }
    // The renderer inside the world draws into the window, so the world goes first. On the early
    // returns the reverse order of declaration does the same.
    world.reset();
    return true;
}

std::string FormatFrameRate(const FrameRateReport& r, const FrameRateOptions& options) {
    // One buffer serves all the lines, so each is appended to the stream before the next is
    // formatted. snprintf cuts a longer line to 511 characters.
    char text[512];
    std::ostringstream out;
    std::snprintf(text, sizeof text, "\"%s\" at %dx%d on %s, quality %d, %s\n", options.scene.c_str(), options.width,
                  options.height, r.renderer.c_str(), r.quality,
                  r.samples > 0 ? (std::to_string(r.samples) + "x multisampling").c_str() : "no multisampling");
    out << text;
    std::snprintf(text, sizeof text, "%d frames (after %d warm-up frames) in %.2f s of wall time: %.1f frames a second (%s)\n",
                  r.frames, options.warmupFrames, r.wallSeconds, r.framesPerSecond(), r.end.c_str());
    out << text;
    std::snprintf(text, sizeof text,
                  "frame ms: mean %.2f, median %.2f, 99th percentile %.2f, dearest %.2f; CPU ms a frame (all threads) %.2f\n",
                  r.meanMs, r.medianMs, r.p99Ms, r.maxMs, r.frames ? r.cpuSeconds * 1000.0 / r.frames : 0.0);
    out << text;
    std::snprintf(text, sizeof text,
                  "per frame: %.0f meshes drawn, %.0f culled, %.0f draw calls, %.0f triangles, %.0f scene quads, %.0f UI quads\n",
                  r.meshes, r.culled, r.drawCalls, r.triangles, r.sceneQuads, r.uiQuads);
    out << text;
    return out.str();
}

void AddFrameRateMode(engine::AppSetup& setup) {
    setup.modes.push_back(
        {"--fps-report",
         "  --fps-report          play one scene drawn in a hidden window and print the frame rate by wall time\n"
         "                        (with --scene NAME, --window WxH, --seconds S, --seed N, --autoplay)\n",
         [](const std::vector<std::string>& args, const engine::AppSetup& program) {
             // No options means that the arguments were not accepted: exit code 2, apart from 1
             // for a run that failed.
             const std::optional<engine::Options> o = tools::ParseModeArgs(args, "--fps-report", static_cast<bool>(program.autoplay));
             if (!o) return 2;
             FrameRateOptions options;
             options.assets = o->assetsDir.empty() ? engine::DefaultAssetsRoot() : std::filesystem::path(o->assetsDir);
             if (!o->scene.empty()) options.scene = o->scene;
             // Width and height are taken from the parsed options in any case, while scene,
             // seconds and seed replace the defaults only when given.
             options.width = o->windowWidth;
             options.height = o->windowHeight;
             if (o->seconds) options.seconds = *o->seconds;
             if (o->seedGiven) options.seed = o->seed;
             if (o->autoplay) options.autoplay = program.autoplay;
             FrameRateReport report;
             std::string error;
             if (!RunFrameRate(options, report, error)) {
                 std::cerr << "game --fps-report: " << error << '\n';
                 return 1;
             }
             std::cout << FormatFrameRate(report, options);
             // Tests for a leading "error": "time limit" and "left the scene" are ordinary ends
             // and give 0.
             return report.end.rfind("error", 0) == 0 ? 1 : 0;
         }});
}

}  // namespace bench
