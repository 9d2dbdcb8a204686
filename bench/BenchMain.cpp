// The benchmark programs' start.
#include "bench/BenchMain.h"

#include <benchmark/benchmark.h>

#include "app/demo/DemoComponents.h"
#include "engine/app/Application.h"
#include "game/GameTypes.h"

namespace bench {

int RunBenchmarks(int argc, char** argv, engine::LogLevel quietBelow, Registered types) {
    engine::Log::SetMinimumLevel(quietBelow);
    engine::RegisterEngineTypes();
    if (types == Registered::Project) {
        game::RegisterGameTypes();
        demo::RegisterDemoTypes();
    }
    // Initialize takes the flags it knows out of argv, so what is left is unrecognised and ends
    // the program with 1 before a benchmark runs. The types are registered by then, because
    // benchmarks may load files that name them.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench
