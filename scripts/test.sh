#!/usr/bin/env bash
# Sets up everything and runs the whole test suite headless: once as built by default, then
# once more built with clang under AddressSanitizer and UndefinedBehaviorSanitizer, where the
# libFuzzer harnesses also run over their seeds and saved findings and fuzz for a few seconds
# each. SKIP_SANITIZED=1 leaves out the second run.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$top/build}"
"$top/scripts/setup.sh" "$build"
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -gt 8 ] && jobs=8
(cd "$build" && ctest --output-on-failure -j "$jobs")
if [ "${SKIP_SANITIZED:-0}" != 1 ]; then
    fuzz_build="${FUZZ_BUILD_DIR:-$top/build-fuzz}"
    "$top/scripts/setup.sh" --fuzz "$fuzz_build"
    (cd "$fuzz_build" &&
        LSAN_OPTIONS="suppressions=$top/cmake/lsan.supp:print_suppressions=0" \
        ctest --output-on-failure -j "$jobs")
fi
