#!/usr/bin/env bash
# Installs what the project needs on a Debian machine (only what is missing), then configures
# and builds it. Usage: scripts/setup.sh [build-dir]
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$top/build}"

packages=(g++ cmake make pkg-config libsdl2-dev libsdl2-ttf-dev fonts-dejavu-core fonts-dejavu-extra
          libx11-dev libgtest-dev libgmock-dev libbenchmark-dev zlib1g-dev libpng-dev xvfb xauth
          xscreensaver xscreensaver-data libxml2-utils)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -q || true
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
fi

jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -gt 8 ] && jobs=8
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$jobs"
