// The Google Benchmark programs' shared start: the log kept to what matters, the types the
// benchmarks load registered, then the benchmarks named on the command line.
#pragma once

#include "engine/core/Log.h"

namespace bench {

/// Which types a program registers before its benchmarks run.
enum class Registered {
    Engine,   ///< the engine's alone
    Project,  ///< the engine's, the game's and the demo's: everything the project's files name
};

/// Logs only `quietBelow` and up, registers the types and runs the benchmarks the command line
/// names; the program's exit code.
int RunBenchmarks(int argc, char** argv, engine::LogLevel quietBelow, Registered types);

}  // namespace bench
