#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it. Extra arguments go to the game.
# Without a display (ssh, a container, CI) a window would show nowhere: it says so and how to see
# the game instead, unless the arguments ask for a headless run, a picture or a script.
set -euo pipefail
cd "$(dirname "$0")/.."

unseen=1
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then unseen=0; fi
for arg in "$@"; do
  case $arg in
    --headless|--screenshot|--script|--help|-h|--check|--track-map|--bench) unseen=0 ;;
  esac
done
if [ "$unseen" -eq 1 ]; then
  cat >&2 <<'EOF'
play.sh: there is no display here (DISPLAY and WAYLAND_DISPLAY are not set), so the game's
window would open nowhere and the game would run unseen. To see it:
  - run this in a terminal of a desktop session;
  - or take a picture of it, headless (here an 8-second run that the bot plays):
      ./scripts/play.sh --headless --autoplay --seconds 8 --screenshot shot.png
  - or give it a virtual display and take the picture when it stops:
      xvfb-run -a -s '-screen 0 540x960x24' ./scripts/play.sh --seconds 8 --screenshot shot.png
A window closes the game; in a terminal, Ctrl+C stops it.
EOF
  exit 2
fi

scripts/bootstrap.sh
cmake --preset default >/dev/null
cmake --build --preset default --target game
exec ./build/game "$@"
