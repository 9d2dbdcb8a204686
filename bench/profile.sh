#!/usr/bin/env bash
# Profiles one Google Benchmark of ours and prints where its time goes.
#
#   bench/profile.sh 'BM_RunnerWorkload/1000/100$'            # perf, sampling (default)
#   bench/profile.sh --callgrind 'BM_RunnerWorkload/400/50$'   # valgrind: exact, repeatable instruction counts
#   bench/profile.sh 'BM_RenderedBusyFrame' bench_render       # another benchmark program
#
# Installs what it needs the first time (Debian's linux-perf, or valgrind), as root or through
# sudo, and builds the program with the default preset. The report goes to stdout; the raw data
# stays in build/profile/ for `perf report -i` or `callgrind_annotate`.
set -euo pipefail
cd "$(dirname "$0")/.."

tool=perf
if [ "${1:-}" = "--callgrind" ]; then
  tool=callgrind
  shift
fi
filter="${1:?usage: bench/profile.sh [--callgrind] BENCHMARK_FILTER [PROGRAM]}"
program="${2:-bench_engine}"

need() {  # command, package
  command -v "$1" >/dev/null 2>&1 && return 0
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  echo "profile: installing $2" >&2
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q "$2" >&2 ||
    { "${sudo[@]}" apt-get update -q >&2 && DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q "$2" >&2; }
}

if [ "$tool" = perf ]; then need perf linux-perf; else need valgrind valgrind; fi

[ -d build ] || cmake --preset default >&2
cmake --build --preset default --target "$program" >&2
mkdir -p build/profile
name="$(echo "$filter" | tr -c 'A-Za-z0-9_' '_')"
run=("build/bench/$program" "--benchmark_filter=$filter")

if [ "$tool" = perf ]; then
  data="build/profile/$name.perf.data"
  perf record -q -g -o "$data" -- "${run[@]}" --benchmark_min_time=2 >&2
  perf report -i "$data" --no-children --sort symbol -g none --percent-limit 0.5 --stdio 2>/dev/null | grep -v "^$" | head -60
else
  # One pass of the benchmark, counting only inside the frames.
  out="build/profile/$name.callgrind"
  valgrind --tool=callgrind --toggle-collect='engine::World::Step(float)' --callgrind-out-file="$out" \
    "${run[@]}" --benchmark_min_time=0.000001 >&2
  callgrind_annotate "$out" 2>/dev/null | sed -n '/^Ir/,$p' | head -60
fi
