// The save file: one value written, as the game writes when a coin is picked up or a stall is
// paid (every write is a commit, with the journal folded into the file every few dozen), on the
// disk of the build machine's temporary folder.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "bench/BenchMain.h"
#include "engine/platform/SqliteStore.h"

namespace {

namespace fs = std::filesystem;

void BM_SaveWrite(benchmark::State& state) {
    const fs::path folder = fs::temp_directory_path() / ("save-bench-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    std::ostringstream report;
    {
        auto store = engine::SqliteStore::Open(folder, report);
        for (int i = 0; i < 50; ++i) store->SetInt("Stall" + std::to_string(i), i);  // a save's worth of keys
        int value = 0;
        for (auto _ : state) store->SetInt("Coins", ++value);  // a new value each time: a real write
    }
    if (!report.str().empty()) state.SkipWithError(report.str().c_str());
    state.SetItemsProcessed(state.iterations());
    fs::remove_all(folder);
}
BENCHMARK(BM_SaveWrite)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunBenchmarks(argc, argv, engine::LogLevel::Warning, bench::Registered::Engine);
}
