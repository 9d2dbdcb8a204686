#!/usr/bin/env bash
# Samples a program with perf (Debian's linux-perf, installed here if missing; safe to run again)
# and prints where the time went by thread and by library: with a software GL most of it is in
# llvmpipe's rasterizer threads, running shaders compiled at run time ("[JIT]").
#   bench/profile.sh OUT.data build/game --fps-report --scene "Game 1" --autoplay --seconds 6
# Then `perf report -i OUT.data` for the functions.
set -euo pipefail

out=${1:?"usage: $0 OUT.data PROGRAM [ARGS...]"}
shift

if ! command -v perf >/dev/null 2>&1 || ! perf --version >/dev/null 2>&1; then
  if [ "$(id -u)" -eq 0 ]; then
    sudo=()
  elif command -v sudo >/dev/null 2>&1; then
    sudo=(sudo)
  else
    echo "profile: perf is missing and there is no sudo to install linux-perf" >&2
    exit 1
  fi
  echo "profile: installing linux-perf" >&2
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -q
  "${sudo[@]}" apt-get install -y -q --no-install-recommends linux-perf
fi

perf record -F 999 -g -o "$out" -- "$@"
echo "share of the samples by thread and library:"
perf report -i "$out" --no-children --sort comm,dso -g none 2>/dev/null | grep -v '^#' | grep -v '^$' |
  sed -E 's/llvmpipe-[0-9]+/llvmpipe-*/' |
  awk '{share[$2 " " $3 " " $4] += $1} END {for (k in share) printf "%6.2f%%  %s\n", share[k], k}' | sort -rn | head -15
