#!/usr/bin/env bash
# Installs what is missing, builds in Release with warnings as errors and runs every test
# (unit, GUI offscreen, benchmark smoke runs).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
"$root/scripts/build.sh" "$root/build" -DWERROR=ON
cd "$root/build"
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} ctest --output-on-failure -j"$(nproc)" "$@"
