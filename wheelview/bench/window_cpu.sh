#!/bin/sh
# The CPU the windowed wheelview takes while it turns the wheel on an Xvfb display, in percent
# of one core over each round (user + system time from /proc), measured for each program given
# in turn, round after round, so that a peer build is measured in the same run.
#   window_cpu.sh [-r rounds] [-s seconds] path/to/wheelview [path/to/other/wheelview ...]
# Each program runs in its own folder (where its build put tarnw19.rle).
set -eu
rounds=3 seconds=5
while getopts r:s: option; do
    case $option in r) rounds=$OPTARG ;; s) seconds=$OPTARG ;; *) exit 2 ;; esac
done
shift $((OPTIND - 1))
[ $# -gt 0 ] || { echo "usage: $0 [-r rounds] [-s seconds] wheelview..." >&2; exit 2; }

work=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
for i in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
DISPLAY=:$(cat "$work/display")
export DISPLAY
ticks=$(getconf CLK_TCK)

cpu_ticks() {
    awk '{ print $14 + $15 }' "/proc/$1/stat"
}

for round in $(seq "$rounds"); do
    for program in "$@"; do
        (cd "$(dirname "$program")" && exec "$program") >/dev/null 2>&1 &
        pid=$!
        sleep 1  # window open, picture loaded
        before=$(cpu_ticks $pid)
        sleep "$seconds"
        after=$(cpu_ticks $pid)
        kill -TERM $pid 2>/dev/null || true
        wait $pid 2>/dev/null || true
        echo "round $round $program: $(awk -v t=$((after - before)) -v s="$seconds" -v h="$ticks" \
            'BEGIN { printf "%.1f %% of a core", 100 * t / (s * h) }')"
    done
done
