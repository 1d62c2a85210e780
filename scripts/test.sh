#!/usr/bin/env bash
# Installs what is missing, builds in Release with warnings as errors and runs every test
# (unit, GUI offscreen, benchmark smoke runs).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
"$root/scripts/build.sh" "$root/build" -DWERROR=ON -DBUILD_BENCH=ON
cd "$root/build"
# Qt wants a private runtime folder; a bare CI shell has none.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  export XDG_RUNTIME_DIR="$root/build/runtime"
  mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
fi
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} ctest --output-on-failure -j"$(nproc)" "$@"
