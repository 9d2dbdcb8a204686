#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/bootstrap.sh
# A full build with its test programs takes about 2.5 GB; a full disk shows up only as a link error.
free_kb=$(df -Pk . | awk 'NR == 2 { print $4 }')
if [ "${free_kb:-0}" -lt $((3 * 1024 * 1024)) ]; then
  echo "test.sh: only $((free_kb / 1024)) MB free here; the build needs about 2.5 GB" >&2
fi
cmake --preset default >/dev/null
cmake --build --preset default
ctest --preset default "$@"
