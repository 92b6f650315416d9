#!/bin/sh
# Instructions per DrawFrame of the DOS build's code (the portable kernel, 32-bit words),
# counted by callgrind over one full turn of 360 frames, and the size of WHEELVW.COM.
#   real_mode_instructions.sh [build/wheelview/dos]
set -e
dos=${1:-build/wheelview/dos}
dos=$(cd "$dos" && pwd)
work=$(mktemp -d)
ln -s "$dos/TARNW19.RLE" "$work/tarnw19.rle"  # the name the program opens, as Linux spells it
(cd "$work" && valgrind --tool=callgrind --callgrind-out-file="$work/out" \
    --toggle-collect='DrawFrame*' "$dos/real_mode_count" >/dev/null 2>&1)
total=$(callgrind_annotate "$work/out" | awk '/PROGRAM TOTALS/ { gsub(",", "", $1); print $1 }')
rm -rf "$work"
[ -n "$total" ] || { echo "no frames were counted" >&2; exit 1; }
echo "DOS build's DrawFrame: $((total / 360)) instructions per frame"
echo "WHEELVW.COM: $(wc -c <"$dos/WHEELVW.COM") bytes"
