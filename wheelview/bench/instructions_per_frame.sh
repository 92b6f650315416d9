#!/bin/sh
# Instructions per DrawFrame, counted by callgrind inside DrawFrame over one full turn of the
# wheel (360 frames). Usage: instructions_per_frame.sh [path/to/wheelview_bench]
set -e
bench=${1:-./wheelview_bench}
out=$(mktemp)
valgrind --tool=callgrind --callgrind-out-file="$out" --toggle-collect='DrawFrame*' \
    "$bench" --benchmark_filter='BM_DrawFrame/iterations:360' >/dev/null 2>&1
total=$(callgrind_annotate "$out" | awk '/PROGRAM TOTALS/ { gsub(",", "", $1); print $1 }')
rm -f "$out"
echo "instructions per frame: $((total / 360))"
