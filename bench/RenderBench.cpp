// The rendered frame at 540 x 960 on SDL's offscreen driver: the busy level drawn with GL, the
// whole frame and the render step alone, and a real scene of the game.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench/BenchMain.h"
#include "bench/BusyLevel.h"
#include "engine/core/Core.h"
#include "engine/data/Project.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "engine/ui/UiInput.h"
#include "tools/ToolWorld.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The window outlives the world that draws into it.
struct Screen {
    std::unique_ptr<engine::Window> window;
    std::string error;

    // If no window can be made, the pointer stays null and the reason is left in error; Attach
    // then returns false and the benchmark is skipped with that text.
    Screen() {
        engine::WindowOptions o;
        o.width = 540;
        o.height = 960;
        o.hidden = true;
        // With vsync on, buffer swaps could wait for the display's refresh and the timings would
        // include that wait.
        o.vsync = false;
        window = engine::Window::Create(o, error);
    }
    bool Attach(engine::World& world) {
        if (!window) return false;
        auto renderer = std::make_unique<engine::GlRenderer>(*window);
        if (!renderer->ok()) {
            error = renderer->error();
            return false;
        }
        world.Module<engine::RenderSystem>().SetRenderer(std::move(renderer));
        world.Module<engine::UiInput>().SetScreenSize(window->size());
        return true;
    }
};

// What the last frame drew: meshes, the GL calls that drew them and their triangles.
void ReportDrawn(benchmark::State& state, const engine::RenderStats& stats) {
    state.counters["meshes"] = stats.meshDraws;
    state.counters["calls"] = stats.drawCalls;
    state.counters["triangles"] = static_cast<double>(stats.triangles);
}

// With renderOnly the world is not stepped between iterations, so the same state is drawn again
// and again; otherwise each iteration also moves the game on.
void BM_RenderedBusyFrame(benchmark::State& state, bool renderOnly) {
    Screen screen;
    {
        engine::World world;
        if (!screen.Attach(world)) {
            state.SkipWithError(screen.error.c_str());
            return;
        }
        bench::BuildBusyLevel(world);
        for (int i = 0; i < 30; ++i) world.Step(kFrame);  // meshes and glyphs uploaded
        auto& render = world.Module<engine::RenderSystem>();
        for (auto _ : state) {
            if (renderOnly)
                render.Render();
            else
                world.Step(kFrame);
        }
        ReportDrawn(state, render.renderer()->stats());
    }
}
// Real time is the wall clock, so time spent waiting on the driver counts, which CPU time would
// miss.
BENCHMARK_CAPTURE(BM_RenderedBusyFrame, whole_frame, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_RenderedBusyFrame, render_only, true)->Unit(benchmark::kMillisecond)->UseRealTime();

// Each timed step carries the scene 1/60 s further, so the iteration count decides how much of it
// is played: 600 iterations are 10 s of game time after the half second of warm-up.
void BM_RenderedScene(benchmark::State& state, const char* scene) {
    Screen screen;
    std::string error;
    std::unique_ptr<engine::World> world = tools::MakeToolWorld(engine::DefaultAssetsRoot(), 1, error);
    if (!world || !screen.Attach(*world)) {
        // Without a world the reason is in the local error; otherwise Attach or the window left it
        // in screen.error.
        state.SkipWithError((world ? screen.error : error).c_str());
        return;
    }
    world->scenes().LoadScene(scene);
    for (int i = 0; i < 30; ++i) world->Step(kFrame);
    for (auto _ : state) world->Step(kFrame);
    ReportDrawn(state, world->Module<engine::RenderSystem>().renderer()->stats());
    world.reset();
}
BENCHMARK_CAPTURE(BM_RenderedScene, runner_track, "Runner Track")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    // The final 0 keeps a driver already set in the environment. This must run before the first
    // window is made.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    return bench::RunBenchmarks(argc, argv, engine::LogLevel::Error, bench::Registered::Project);
}
