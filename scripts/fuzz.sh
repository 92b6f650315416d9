#!/usr/bin/env bash
# Builds the libFuzzer harnesses (clang, into build-fuzz/) and runs each for SECONDS (default
# 60), at most FUZZ_JOBS (default 3) at once, from its seeds, its saved findings and the corpus
# that earlier runs grew (build-fuzz/fuzz/corpus/<harness>/). Faults found are kept in
# fuzz/findings/<harness>/: make each a small regression input under fuzz/regressions/<harness>/
# once it is mended. Prints the executions and coverage (edges) each harness reached.
# Usage: scripts/fuzz.sh [SECONDS] [HARNESS...]
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${FUZZ_BUILD_DIR:-$top/build-fuzz}"
seconds="${1:-60}"
shift || true
jobs="${FUZZ_JOBS:-3}"

"$top/scripts/setup.sh" --fuzz "$build" >/dev/null
list="$build/fuzz/harnesses.txt"

run_one() {
    local name=$1 program=$2 max_len=$3
    shift 3
    local corpus="$build/fuzz/corpus/$name" findings="$top/fuzz/findings/$name"
    local log="$build/fuzz/logs/$name.log"
    mkdir -p "$corpus" "$findings" "$(dirname "$log")"
    local folders=()
    for folder in "$@"; do
        [ -d "$folder" ] && folders+=("$folder")
    done
    "$program" -max_len="$max_len" -timeout=30 -rss_limit_mb=2048 -print_final_stats=1 \
        -max_total_time="$seconds" -artifact_prefix="$findings/" "$corpus" "${folders[@]}" \
        >"$log" 2>&1 || true
    local runs edges
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    edges=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
    local found
    found=$(find "$findings" -type f | wc -l)
    printf '%-14s %12s executions %6s edges %3s findings\n' "$name" "${runs:-?}" "${edges:-?}" "$found"
    rmdir "$findings" 2>/dev/null || true
}

running=0
while read -r name program max_len seeds; do
    if [ $# -gt 0 ] && [[ ! " $* " == *" $name "* ]]; then
        continue
    fi
    # shellcheck disable=SC2086
    run_one "$name" "$program" "$max_len" $seeds &
    running=$((running + 1))
    if [ "$running" -ge "$jobs" ]; then
        wait -n
        running=$((running - 1))
    fi
done <"$list"
wait
rmdir "$top/fuzz/findings" 2>/dev/null || true
