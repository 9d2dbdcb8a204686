#!/usr/bin/env bash
# Runs every fuzz target (or the ones named) for a given time each and prints, per target, the
# executions, the speed and the findings. Builds the fuzz tree (clang, libFuzzer, address and
# undefined-behaviour sanitizers) when needed.
#
#   tools/fuzz.sh [-t SECONDS] [-j JOBS] [TARGET[=SECONDS]...]
#
# Targets: scene resource build-list ad-settings remote-settings script save.
# Seeds come from assets/ and from the tests (the JSON and script texts written in them, the
# test scripts, saves made by the real store), plus the inputs kept under
# tests/reliability/fuzz-inputs/. Corpora grow in build-fuzz/fuzz-corpus/<target>; crashes,
# hangs and leaks land in build-fuzz/fuzz-findings/<target>/. A finding is fixed at its cause and
# then kept (minimised) under tests/reliability/fuzz-inputs/<target>/, which the default tests
# replay.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-fuzz
seconds=60
jobs=1
while getopts "t:j:h" opt; do
  case $opt in
    t) seconds=$OPTARG ;;
    j) jobs=$OPTARG ;;
    *) sed -n '2,16p' "$0"; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
all=(scene resource build-list ad-settings remote-settings script save)
# A target may carry its own time: script=300.
declare -A time_of
targets=()
for arg in "${@:-${all[@]}}"; do
  name=${arg%%=*}
  targets+=("$name")
  [ "$name" != "$arg" ] && time_of[$name]=${arg#*=}
done

if [ ! -d "$build" ]; then
  cmake --preset fuzz -S "$root" >/dev/null
fi
mkdir -p "$build"
if ! nice -n 19 cmake --build "$build" -j 2 >"$build/fuzz-build.log" 2>&1; then
  grep -E -A3 'error|FAILED' "$build/fuzz-build.log" | head -40 >&2
  echo "fuzz.sh: the fuzz tree does not build (all of it in $build/fuzz-build.log)" >&2
  exit 1
fi

# Texts written inside the tests: every raw string literal, one file each.
snippets=$build/fuzz-snippets
rm -rf "$snippets"
mkdir -p "$snippets"
find "$root/tests" -name '*.cpp' -o -name '*.h' | sort | while read -r source; do
  SNIPPETS=$snippets BASE=$(basename "$source") perl -0777 -ne '
    my $n = 0;
    while (/R"\((.*?)\)"/sg) {
      open(my $out, ">", sprintf("%s/%s-%03d", $ENV{SNIPPETS}, $ENV{BASE}, $n++)) or die;
      print $out $1;
      close($out);
    }' "$source"
done

seed() {  # seed TARGET FILE...
  local dir=$build/fuzz-corpus/$1
  shift
  mkdir -p "$dir"
  for f in "$@"; do
    [ -f "$f" ] && cp "$f" "$dir/seed-$(basename "$f" | tr ' ' '_')-$(cksum < "$f" | cut -d' ' -f1)"
  done
  return 0
}

json_snippets=()
script_snippets=()
for f in "$snippets"/*; do
  [ -f "$f" ] || continue
  first=$(tr -d ' \t\r\n' < "$f" | head -c 1)
  case $first in
    '{'|'[') json_snippets+=("$f") ;;
    *) script_snippets+=("$f") ;;
  esac
done

wrapped=$build/fuzz-wrapped
rm -rf "$wrapped"
mkdir -p "$wrapped/scene" "$wrapped/resource"
for f in "${json_snippets[@]}"; do
  name=$(basename "$f")
  if grep -q '"objects"' "$f"; then
    cp "$f" "$wrapped/scene/$name"
  elif [ "$(tr -d ' \t\r\n' < "$f" | head -c 1)" = "[" ]; then
    { printf '{"objects": '; cat "$f"; printf '}'; } > "$wrapped/scene/$name"
  else
    { printf '{"objects": ['; cat "$f"; printf ']}'; } > "$wrapped/scene/$name"
    { printf '{"object": '; cat "$f"; printf '}'; } > "$wrapped/resource/$name"
  fi
done

for t in "${targets[@]}"; do
  case $t in
    scene) seed scene "$root"/assets/scenes/*.json "$wrapped"/scene/* ;;
    resource) seed resource $(find "$root/assets/resources" -name '*.json') "$wrapped"/resource/* ;;
    build-list) seed build-list "$root/assets/build.json" "${json_snippets[@]}" ;;
    ad-settings) seed ad-settings "$root/assets/ads.json" "${json_snippets[@]}" ;;
    remote-settings) seed remote-settings "$root/assets/remote_settings.json" "${json_snippets[@]}" ;;
    script) seed script $(find "$root/tests" -name '*.script') "${script_snippets[@]}" ;;
    save)
      mkdir -p "$build/fuzz-corpus/save"
      "$build/fuzz/make_save_seeds" "$build/fuzz-corpus/save" ;;
    *) echo "fuzz.sh: unknown target '$t' (${all[*]})" >&2; exit 2 ;;
  esac
  seed "$t" "$root"/tests/reliability/fuzz-inputs/"$t"/*
done

printf '%-16s %8s %12s %10s %9s\n' target seconds executions "exec/s" findings
total=0
for t in "${targets[@]}"; do
  findings=$build/fuzz-findings/$t
  mkdir -p "$findings"
  run=${time_of[$t]:-$seconds}
  log=$build/fuzz-$t.log
  before=$(find "$findings" -type f | wc -l)
  # -fork keeps going after a finding, so one run reports every distinct crash, hang and leak.
  # Small texts for the small readers: more executions, and nothing of interest is lost.
  case $t in
    script) limit=(-max_len=512) ;;
    build-list|ad-settings|remote-settings) limit=(-max_len=1024) ;;
    *) limit=() ;;
  esac
  nice -n 19 "$build/fuzz/fuzz_$t" "${limit[@]}" -max_total_time="$run" -timeout=10 -rss_limit_mb=2048 \
    -fork="$jobs" -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
    -artifact_prefix="$findings/" -print_final_stats=1 "$build/fuzz-corpus/$t" >"$log" 2>&1 || true
  execs=$(grep -oE 'stat::number_of_executed_units: *[0-9]+' "$log" | grep -oE '[0-9]+$' | tail -1 || true)
  if [ -z "$execs" ]; then
    # With -fork the parent reports the total on its last status line.
    execs=$(grep -oE '#[0-9]+' "$log" | tail -1 | tr -d '#' || true)
  fi
  execs=${execs:-0}
  after=$(find "$findings" -type f | wc -l)
  total=$((total + execs))
  printf '%-16s %8s %12s %10s %9s\n' "$t" "$run" "$execs" "$((execs / run))" "$((after - before))"
done
printf '%-16s %8s %12s\n' total "" "$total"
echo "logs: $build/fuzz-<target>.log, findings: $build/fuzz-findings/<target>/"
