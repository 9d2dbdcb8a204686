// Loading: a whole game scene from its file, and a level's track (read and built from its file,
// and copied from the cached template as a level spawn does).
#include <benchmark/benchmark.h>

#include "bench/BenchMain.h"
#include "engine/core/Core.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Project.h"
#include "engine/data/Resources.h"
#include "tools/ToolWorld.h"

namespace {

// On failure the benchmark is already marked as skipped with the reason when null comes back, so a
// caller only has to return.
std::unique_ptr<engine::World> ProjectWorld(benchmark::State& state) {
    std::string error;
    std::unique_ptr<engine::World> world = tools::MakeToolWorld(engine::DefaultAssetsRoot(), 1, error);
    if (!world) state.SkipWithError(error.c_str());
    return world;
}

void BM_SceneLoad(benchmark::State& state, const char* scene) {
    std::unique_ptr<engine::World> world = ProjectWorld(state);
    if (!world) return;
    for (auto _ : state) {
        world->scenes().LoadScene(scene);
        world->Step(1.0f / 60.0f);  // the load happens at the end of this frame
    }
    // Checked once after the loop, outside the timing; a load that broke the world marks the
    // benchmark as failed instead of reporting its times.
    if (world->fatalError()) state.SkipWithError(world->fatalError()->c_str());
    state.counters["objects"] = static_cast<double>(world->objectCount());
}
BENCHMARK_CAPTURE(BM_SceneLoad, game_scene, "Game 1")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SceneLoad, runner_track, "Runner Track")->Unit(benchmark::kMillisecond);

void BM_TrackLoad(benchmark::State& state, const char* track) {
    std::unique_ptr<engine::World> world = ProjectWorld(state);
    if (!world) return;
    auto& resources = world->Module<engine::Resources>();
    for (auto _ : state) {
        // Dropping unused resources first makes Load read and build the track again instead of
        // finding it in the cache. The unloading is inside the timed loop, so its cost is part of
        // the figure.
        resources.UnloadUnused();
        if (!resources.Load(track)) state.SkipWithError("the track loads nothing");
    }
}
BENCHMARK_CAPTURE(BM_TrackLoad, game_level, "Tracks/Game1/Level1")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TrackLoad, runner_track, "Tracks/Runner Track")->Unit(benchmark::kMicrosecond);

void BM_TrackSpawn(benchmark::State& state, const char* track) {
    std::unique_ptr<engine::World> world = ProjectWorld(state);
    if (!world) return;
    // The template is loaded once, before the loop, so the iterations do not measure the file.
    const engine::GameObject* content = world->Module<engine::Resources>().Load(track);
    if (!content) {
        state.SkipWithError("the track loads nothing");
        return;
    }
    engine::GameObject* level = world->CreateObject("Level");
    // Each copy is destroyed at once so that objects do not pile up under the parent and slow
    // later iterations; the time is for one copy and its removal together.
    for (auto _ : state) engine::DestroyImmediate(engine::Instantiate(*content, &level->transform()));
}
BENCHMARK_CAPTURE(BM_TrackSpawn, runner_track, "Tracks/Runner Track")->Unit(benchmark::kMicrosecond);

}  // namespace

// The scenes and tracks are the project's own, so the game's and the demo's types are registered
// as well as the engine's.
int main(int argc, char** argv) {
    return bench::RunBenchmarks(argc, argv, engine::LogLevel::Error, bench::Registered::Project);
}
