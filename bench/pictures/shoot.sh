#!/bin/sh
# Pictures of several scenes at fixed seeds, every frame drawn, to compare the drawing before and
# after a change (bench/pictures/compare.py):
#   bench/pictures/shoot.sh OUT_DIR [path/to/game]
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
out=${1:?"usage: $0 OUT_DIR [path/to/game]"}
game=${2:-$root/build/game}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
mkdir -p "$out"
shot() {  # name, scene, game seconds, then more flags
    name=$1 scene=$2 seconds=$3
    shift 3
    "$game" --headless --seed 1 --data-dir "$data/$name" --scene "$scene" --seconds "$seconds" \
        --screenshot "$out/$name.png" "$@" >/dev/null 2>&1 || echo "$name: the game failed" >&2
}
# Two at a time: each run draws every frame with the software GL's threads.
shot game1-run "Game 1" 8 --autoplay &
shot game1-stairs "Game 1" 32 --autoplay &
wait
shot market "Idle Part" 2 &
shot gem-run "Gem Run" 10 --autoplay &
wait
shot crown-run "Crown Run" 10 --autoplay &
shot bride-run "Bride Run" 10 --autoplay &
wait
shot snatch-run "Snatch Run" 8 --autoplay &
shot track "Runner Track" 5 --autoplay &
wait
ls "$out"
