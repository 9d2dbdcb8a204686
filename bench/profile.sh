#!/usr/bin/env bash
# Samples a program with perf (Debian's linux-perf, installed here if missing; safe to run again)
# and prints where the time went by thread and by library, then by function: with a software GL
# most of it is in llvmpipe's rasterizer threads, running shaders compiled at run time ("[JIT]").
#   bench/profile.sh OUT.data build/game --fps-report --scene "Game 1" --autoplay --seconds 6
#   bench/profile.sh OUT.data build/bench/bench_engine --benchmark_filter='BM_RunnerWorkload/1000/100$'
# Then `perf report -i OUT.data` for the call graphs.
#
# With --callgrind it counts instructions under valgrind instead (installed here if missing):
# exact and repeatable on a busy machine, counting only inside the frames (World::Step).
#   bench/profile.sh --callgrind OUT.callgrind build/bench/bench_engine \
#     --benchmark_filter='BM_RunnerWorkload/400/50$' --benchmark_min_time=0.000001
# Then `callgrind_annotate --inclusive=yes OUT.callgrind`.
set -euo pipefail

tool=perf
if [ "${1:-}" = "--callgrind" ]; then
  tool=callgrind
  shift
fi
out=${1:?"usage: $0 [--callgrind] OUT PROGRAM [ARGS...]"}
shift

need() {  # command, Debian package
  if command -v "$1" >/dev/null 2>&1 && "$1" --version >/dev/null 2>&1; then return 0; fi
  if [ "$(id -u)" -eq 0 ]; then
    sudo=()
  elif command -v sudo >/dev/null 2>&1; then
    sudo=(sudo)
  else
    echo "profile: $1 is missing and there is no sudo to install $2" >&2
    exit 1
  fi
  echo "profile: installing $2" >&2
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -q
  "${sudo[@]}" apt-get install -y -q --no-install-recommends "$2"
}

if [ "$tool" = callgrind ]; then
  need valgrind valgrind
  valgrind --tool=callgrind --toggle-collect='engine::World::Step(float)' --callgrind-out-file="$out" -- "$@" >&2
  callgrind_annotate "$out" 2>/dev/null | sed -n '/^Ir/,$p' | head -40
  exit 0
fi

need perf linux-perf
perf record -F 999 -g -o "$out" -- "$@"
echo "share of the samples by thread and library:"
perf report -i "$out" --no-children --sort comm,dso -g none 2>/dev/null | grep -v '^#' | grep -v '^$' |
  sed -E 's/llvmpipe-[0-9]+/llvmpipe-*/' |
  awk '{share[$2 " " $3 " " $4] += $1} END {for (k in share) printf "%6.2f%%  %s\n", share[k], k}' | sort -rn | head -15
echo "the functions that took the most:"
perf report -i "$out" --no-children --sort symbol -g none --percent-limit 1 2>/dev/null | grep -v '^#' | grep -v '^$' | head -25
