#!/usr/bin/env bash
# Installs what is missing, builds, and starts the system: "run.sh [host options]" starts the
# front panel on the simulated module through the host; "run.sh editor [FILE]" starts the signal
# editor, optionally opening a signal file.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
# A first build skips the benchmarks; a build folder the tests configured keeps its settings, so
# running the programs never drops the test command's benchmarks (nor rebuilds them next time).
if [ -f "$root/build/CMakeCache.txt" ]; then
  "$root/scripts/build.sh" "$root/build"
else
  "$root/scripts/build.sh" "$root/build" -DBUILD_BENCH=OFF
fi
# Qt wants a private runtime folder; a bare shell has none.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  export XDG_RUNTIME_DIR="${TMPDIR:-/tmp}/runtime-$(id -u)"
  mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
fi
cd "$root/build/bin"   # the editor keeps wavsmith.ini in the current folder; its files ship here
if [ "${1:-}" = "editor" ]; then
  shift
  exec ./wavsmith "$@"
fi
if [ ! -x ./krtz_host ]; then
  echo "run.sh: build/bin/krtz_host was not built; see the build output above" >&2
  exit 1
fi
exec ./krtz_host "$@"
