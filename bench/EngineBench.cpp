// Hot paths of a frame, headless: a busy level's whole frame (with the null renderer gathering
// what it would draw), trigger dispatch, and tween stepping.
#include <chrono>

#include <benchmark/benchmark.h>

#include "bench/BenchMain.h"
#include "bench/BusyLevel.h"
#include "bench/RunnerWorkload.h"
#include "engine/core/Core.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderSystem.h"
#include "engine/tween/Tween.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void BM_BusyLevelFrame(benchmark::State& state) {
    engine::World world;
    world.Module<engine::RenderSystem>().SetRenderer(std::make_unique<engine::NullRenderer>(engine::ScreenSize{540, 960}));
    bench::BusySize size;
    size.items = static_cast<int>(state.range(0));
    bench::BusyRunner& runner = bench::BuildBusyLevel(world, size);
    for (int i = 0; i < 60; ++i) world.Step(kFrame);  // starts, caches, first overlaps
    const int before = runner.touched;
    for (auto _ : state) world.Step(kFrame);
    state.counters["objects"] = static_cast<double>(world.objectCount());
    state.counters["triggers/frame"] = benchmark::Counter(runner.touched - before, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BusyLevelFrame)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Counts both sides' callbacks.
class Counter : public engine::Component {
public:
    int calls = 0;
    void OnTriggerEnter(engine::Collider&) override { ++calls; }
    void OnTriggerExit(engine::Collider&) override { ++calls; }
};

// K triggers stacked in one place; a kinematic body steps in and out of all of them on every
// physics step, so each frame (one 0.02 s step) dispatches K enters or K exits on both sides.
void BM_TriggerDispatch(benchmark::State& state) {
    engine::World world;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        engine::GameObject* t = world.CreateObject("Trigger");
        t->AddComponent<engine::BoxCollider>()->SetTrigger(true);
        t->AddComponent<Counter>();
    }
    engine::GameObject* body = world.CreateObject("Body");
    body->AddComponent<engine::SphereCollider>();
    body->AddComponent<engine::Rigidbody>()->isKinematic = true;
    Counter* counter = body->AddComponent<Counter>();
    bool inside = false;
    world.Step(0.02f);
    for (auto _ : state) {
        inside = !inside;
        body->transform().SetPosition(inside ? glm::vec3(0.0f) : glm::vec3(0.0f, 50.0f, 0.0f));
        world.Step(0.02f);
    }
    state.counters["callbacks"] = benchmark::Counter(2.0 * counter->calls, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TriggerDispatch)->Arg(16)->Arg(64)->Arg(256)->Unit(benchmark::kMicrosecond);

// The runner workload (bench/RunnerWorkload.h): one iteration is a whole run of 6000 frames in a
// world built outside the timing. Arguments: triggers, followers.
void BM_RunnerWorkload(benchmark::State& state) {
    bench::RunnerWorkloadSize size;
    size.triggers = static_cast<int>(state.range(0));
    size.followers = static_cast<int>(state.range(1));
    double frameSeconds = 0.0;
    bench::RunnerWorkloadCounts counts;
    for (auto _ : state) {
        state.PauseTiming();
        counts = {};
        {
            auto world = std::make_unique<engine::World>();
            bench::BuildRunnerWorkload(*world, size, counts);
            state.ResumeTiming();
            const auto start = std::chrono::steady_clock::now();
            for (int i = 0; i < bench::kRunnerWorkloadFrames; ++i) world->Step(kFrame);
            frameSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["us/frame"] = 1e6 * frameSeconds / runs / bench::kRunnerWorkloadFrames;
    state.counters["entries"] = static_cast<double>(counts.entries);
    state.counters["exits"] = static_cast<double>(counts.exits);
    state.counters["ray misses"] = static_cast<double>(counts.rayMisses);
}
BENCHMARK(BM_RunnerWorkload)
    ->Args({400, 50})
    ->Args({400, 0})
    ->Args({0, 50})
    ->Args({1000, 100})
    ->Args({3000, 300})
    ->Args({10000, 300})
    ->Unit(benchmark::kMillisecond);

// N objects, each with a looping position tween and a looping scale tween.
void BM_TweenStep(benchmark::State& state) {
    engine::World world;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        engine::GameObject* o = world.CreateObject("Tweened");
        engine::Tweens::DoLocalMoveY(*o, 2.0f, 0.7f).SetLoops(-1, engine::LoopType::Yoyo);
        engine::Tweens::DoScale(*o, 1.5f, 1.1f).SetEase(engine::Ease::InOutSine).SetLoops(-1, engine::LoopType::Yoyo);
    }
    world.Step(kFrame);
    for (auto _ : state) world.Step(kFrame);
    state.SetItemsProcessed(state.iterations() * count * 2);
}
BENCHMARK(BM_TweenStep)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunBenchmarks(argc, argv, engine::LogLevel::Warning, bench::Registered::Engine);
}
