#!/bin/sh
# Instructions per frame, counted by callgrind over one full turn of the wheel (360 frames):
# inside DrawFrame, and inside the floor it is measured against (the frame's pixel stores
# alone), in the same run. Usage: instructions_per_frame.sh [path/to/wheelview_bench]
set -e
bench=${1:-./wheelview_bench}
count() {
    out=$(mktemp)
    valgrind --tool=callgrind --callgrind-out-file="$out" --toggle-collect="$1" \
        "$bench" --benchmark_filter="$2/iterations:360" >/dev/null 2>&1
    total=$(callgrind_annotate "$out" | awk '/PROGRAM TOTALS/ { gsub(",", "", $1); print $1 }')
    rm -f "$out"
    echo $((total / 360))
}
echo "DrawFrame: $(count 'DrawFrame*' BM_DrawFrame) instructions per frame"
echo "pixel stores alone: $(count '*StoreColumns*' BM_ColumnStores) instructions per frame"
