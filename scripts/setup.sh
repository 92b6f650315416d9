#!/usr/bin/env bash
# Installs what the project needs on a Debian machine (only what is missing), then configures
# and builds it: everything, or only the given targets (and what they need). With --fuzz the
# build is made with clang, the sanitizers and the libFuzzer harnesses of fuzz/ (default
# folder build-fuzz).
# Usage: scripts/setup.sh [--fuzz] [build-dir [target...]]
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
fuzz=0
if [ "${1:-}" = "--fuzz" ]; then
    fuzz=1
    shift
fi
if [ "$fuzz" -eq 1 ]; then
    build="${1:-$top/build-fuzz}"
else
    build="${1:-$top/build}"
fi
shift || true
targets=("$@")

# What every build needs; a build of everything (no targets given) also takes what the tests,
# the benchmarks' peers, the fuzzers and the Windows and DOS builds use.
packages=(g++ cmake make pkg-config libsdl2-dev libsdl2-ttf-dev fonts-dejavu-core fonts-dejavu-extra
          libx11-dev libgtest-dev libgmock-dev libbenchmark-dev zlib1g-dev libpng-dev)
if [ ${#targets[@]} -eq 0 ]; then
    packages+=(xvfb xauth clang libclang-rt-14-dev llvm-14
               dosbox xdotool xscreensaver xscreensaver-data libxml2-utils
               mingw-w64 wine wine64 imagemagick ffmpeg libavcodec-dev)
fi
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    if [ "$(id -u)" -eq 0 ]; then
        sudo=""
    elif command -v sudo >/dev/null 2>&1; then
        sudo="sudo"
    else
        echo "These Debian packages are missing: ${missing[*]}" >&2
        echo "Installing them needs root, and sudo is not available. As root, run:" >&2
        echo "    apt-get update && apt-get install -y ${missing[*]}" >&2
        echo "then run this command again." >&2
        exit 1
    fi
    echo "Installing: ${missing[*]}"
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -q || true
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
fi

jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -gt 8 ] && jobs=8
if [ "$fuzz" -eq 1 ]; then
    CC=clang CXX=clang++ cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DVELMORA_FUZZ=ON -DVELMORA_WINDOWS_SAVERS=OFF >/dev/null
else
    cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
if [ ${#targets[@]} -gt 0 ]; then
    cmake --build "$build" -j "$jobs" --target "${targets[@]}"
else
    cmake --build "$build" -j "$jobs"
fi
