#!/bin/sh
# Makes the pictures in docs/images with the program itself, headless and seeded:
#   tools/pictures/make.sh [path/to/game]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
game=$(cd "$(dirname "${1:-$root/build/game}")" && pwd)/$(basename "${1:-$root/build/game}")
out="$root/docs/images"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
mkdir -p "$out"
cd "$out"
shot() {  # scene, script
    "$game" --headless --seed 1 --data-dir "$data/$2" --scene "$1" --script "$here/$2.script" >/dev/null
}
shot "Runner Track" run
shot "Idle Part" market
shot "Idle Part" chest-room
shot "Idle Part" upgrades
shot "Bride Run" menu
"$game" --track-map "Runner Track:1" --out "$out/track-map.png" --scale 3 --stretch 6
ls -l "$out"
