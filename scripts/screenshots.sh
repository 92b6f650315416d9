#!/usr/bin/env bash
# Writes the README's screenshots into docs/ with the headless mode of the programs.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$top/build}"
"$top/scripts/setup.sh" "$build"
registry="$(mktemp -d)/registry.reg"
for edition in IV V; do
    name=$(echo "$edition" | tr 'A-Z' 'a-z')
    VELMORA_REGISTRY_FILE="$registry" "$build/saver/Velmora_$edition" --headless --seed 7 \
        --frames 200 --screenshot "$top/docs/velmora_$name.png" s
done
