#!/usr/bin/env bash
# Process CPU of a saver on the real SDL2 path and the lateness of its frame starts, on an Xvfb
# display of 1920 x 1080. Runs each case for a number of frames (default 600) after a warm-up,
# the cases interleaved over the rounds.
#
# Usage: bench/saver_cpu.sh [build-dir] [frames] [rounds]
# Each line: edition, sprite counts, CPU % of one core (median over rounds, and the lowest and
# highest round: on a shared machine the rounds spread), frames that started more than 2 ms
# after they were due, the worst lateness, and the median lateness.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$top/build}"
frames="${2:-600}"
rounds="${3:-3}"
command -v Xvfb >/dev/null || { echo "Xvfb is not installed"; exit 1; }
work="$(mktemp -d)"
display=":$((90 + RANDOM % 100))"
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
sleep 1

cpu_ns() {  # CPU time of a process's threads, in nanoseconds (clock ticks would be 10 ms steps)
    cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ns += $1} END {printf "%d\n", ns}'
}

# run EDITION COUNT1 COUNT2: prints "cpu% late worst_us median_us"
run() {
    local saver="$build/saver/Velmora_$1" key="Velmora_$1"
    local registry="$work/registry.reg" log="$work/frames.log"
    printf 'REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Brindlemoor\\%s]\n"sprite 1 count"=dword:%08x\n"sprite 2 count"=dword:%08x\n' \
        "$key" "$2" "$3" >"$registry"
    rm -f "$log"
    DISPLAY="$display" VELMORA_REGISTRY_FILE="$registry" VELMORA_FRAME_LOG="$log" \
        "$saver" --frames $((frames + 60)) s >/dev/null 2>&1 &
    local pid=$!
    # Warm-up: the 500 ms start and the first full paint.
    while [ ! -f "$log" ] || [ "$(wc -l <"$log")" -lt 40 ]; do sleep 0.05; done
    local t0 c0 t1 c1
    t0=$(date +%s%N); c0=$(cpu_ns "$pid")
    while [ "$(wc -l <"$log")" -lt $((frames + 40)) ]; do sleep 0.2; done
    t1=$(date +%s%N); c1=$(cpu_ns "$pid")
    wait "$pid" || true
    local cpu
    cpu=$(awk -v c=$((c1 - c0)) -v ns=$((t1 - t0)) 'BEGIN {printf "%.2f", 100 * c / ns}')
    sed -n "41,$((frames + 40))p" "$log" | sort -n | awk -v cpu="$cpu" '
        {v[NR] = $1; if ($1 > 2000) late++}
        END {printf "%s %d %d %d\n", cpu, late, v[NR], v[int((NR + 1) / 2)]}'
}

cases=("V 5 9" "V 0 0" "IV 2 8" "IV 0 0")
declare -A results
for ((r = 0; r < rounds; ++r)); do
    for c in "${cases[@]}"; do
        results["$c"]+="$(run $c)"$'\n'
    done
done
printf '%-10s %8s %14s %12s %12s %12s   (%s frames x %s rounds)\n' case "cpu %" "cpu range" \
    "late>2ms" "worst us" "median us" "$frames" "$rounds"
for c in "${cases[@]}"; do
    printf '%s' "${results[$c]}" | sort -n -k1 | awk -v name="$c" -v n="$rounds" '
        {cpu[NR] = $1; late += $2; if ($3 > worst) worst = $3; med[NR] = $4}
        END {printf "%-10s %8s %14s %12d %12d %12d\n", name, cpu[int((n + 1) / 2)],
             cpu[1] "-" cpu[n], late, worst, med[int((n + 1) / 2)]}'
done
