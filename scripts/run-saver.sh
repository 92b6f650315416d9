#!/usr/bin/env bash
# Sets up everything and runs a saver. With a display it opens Velmora_V in a window; without
# one it runs headless and writes a screenshot. Extra arguments go to the saver.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$top/build}"
# Only the savers (and the art they carry) are built here; scripts/test.sh builds the rest.
"$top/scripts/setup.sh" "$build" Velmora_IV Velmora_V
saver="$build/saver/Velmora_V"
if [ ! -x "$saver" ]; then
    echo "The savers are not built yet."
    exit 0
fi
if [ $# -gt 0 ]; then
    exec "$saver" "$@"
elif [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec "$saver" --window s
else
    out="$build/velmora_v.png"
    echo "No display: running Velmora_V headless for 200 frames."
    "$saver" --headless --frames 200 --screenshot "$out" s
fi
