#!/usr/bin/env bash
# Installs what is missing, builds, and starts the system: "run.sh" starts the front panel
# on the simulated module through the host; "run.sh editor [FILE]" starts the signal editor.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
"$root/scripts/build.sh" "$root/build" -DBUILD_BENCH=OFF
cd "$root/build/bin"   # the programs keep their settings and language files in this folder
if [ "${1:-}" = "editor" ] || [ ! -x ./krtz_host ]; then
  [ "${1:-}" = "editor" ] && shift
  exec ./wavsmith "$@"
fi
exec ./krtz_host "$@"
