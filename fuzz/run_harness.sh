#!/usr/bin/env bash
# Runs one harness for CTest. "replay": every seed and saved finding once. "fuzz": fuzzing for
# the seconds given, starting from them (what it finds new is thrown away; a fault stops it,
# with the input that caused it written to the current folder).
# Usage: run_harness.sh replay|fuzz <program> <max_len> <seconds> <seed folders...>
set -euo pipefail
kind=$1 program=$2 max_len=$3 seconds=$4
shift 4
folders=()
for folder in "$@"; do
    [ -d "$folder" ] && folders+=("$folder")
done
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
options=(-max_len="$max_len" -timeout=30 -rss_limit_mb=2048 -print_final_stats=1)
case "$kind" in
    replay) "$program" "${options[@]}" -runs=0 "$scratch" "${folders[@]}" ;;
    fuzz) "$program" "${options[@]}" -max_total_time="$seconds" "$scratch" "${folders[@]}" ;;
    *) echo "run_harness.sh: unknown kind $kind" >&2; exit 2 ;;
esac
