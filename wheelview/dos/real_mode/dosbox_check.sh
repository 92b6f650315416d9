#!/bin/sh
# Runs WHEELVW.COM in DOSBox on its own Xvfb display and checks what it did.
#   dosbox_check.sh CHECK DOS_FOLDER FRAME_MATCH WORK_FOLDER
# CHECK: turns_until_key  captures the wheel with DOSBox's own screenshot, which must show a
#                         frame of the turn, then presses the right arrow: exit code 0, and no
#                         half of the key left for the DOS prompt;
#        missing_picture  no TARNW19.RLE: the message, exit code 0;
#        ega_refused      machine=ega: the no-VGA message, exit code 1;
#        no_memory        a picture whose runs do not fit in the memory DOS has: the message,
#                         exit code 1.
# Exits 77 (skipped) when DOSBox, Xvfb or xdotool is not installed.
set -u
check=$1 dos=$2 match=$3 work=$4

for tool in dosbox Xvfb xdotool; do
    if ! command -v $tool >/dev/null 2>&1; then
        echo "skipped: $tool is not installed (scripts/setup.sh installs dosbox, xvfb and xdotool)"
        exit 77
    fi
done

rm -rf "$work" && mkdir -p "$work/c" "$work/capture" || exit 1
cp "$dos/WHEELVW.COM" "$dos/KEYWAIT.COM" "$work/c/" || exit 1
case $check in
    missing_picture) ;;
    no_memory)
        # 173,056 runs of one row, code 1: 360 columns of 480 runs, 1.4 MB of runs in memory.
        printf '\001\000\001' >"$work/run"
        for i in 1 2 3 4 5 6 7 8 9 10; do cat "$work/run" "$work/run" >"$work/runs"; mv "$work/runs" "$work/run"; done
        for i in $(seq 169); do cat "$work/run"; done >"$work/c/TARNW19.RLE"
        ;;
    *) cp "$dos/TARNW19.RLE" "$work/c/" || exit 1 ;;
esac
machine=svga_s3
[ "$check" = ega_refused ] && machine=ega

# For the capture a fixed speed, a slow 386's: a frame (some 80,000 instructions) takes longer
# than the VGA's refresh, so a capture holds few frames (the matcher takes up to three, as a busy
# host's DOSBox may keep rows from a frame before). The other checks run as fast as DOSBox can.
cycles=max
[ "$check" = turns_until_key ] && cycles="fixed 4000"
cat > "$work/dosbox.conf" <<CONF
[sdl]
fullscreen=false
output=surface
[dosbox]
machine=$machine
captures=$work/capture
memsize=4
[cpu]
core=normal
cputype=386
cycles=$cycles
[render]
frameskip=0
aspect=false
scaler=none
[mixer]
nosound=true
[speaker]
pcspeaker=false
[autoexec]
mount c "$work/c"
c:
WHEELVW.COM > OUT.TXT
IF ERRORLEVEL 2 GOTO OTHER
IF ERRORLEVEL 1 GOTO ONE
ECHO 0 > CODE.TXT
GOTO KEYS
:OTHER
ECHO other > CODE.TXT
GOTO KEYS
:ONE
ECHO 1 > CODE.TXT
:KEYS
KEYWAIT.COM
IF ERRORLEVEL 1 GOTO LEFT
ECHO none > KEYS.TXT
GOTO END
:LEFT
ECHO left > KEYS.TXT
:END
exit
CONF

xvfb_pid= dosbox_pid=
finish() {
    [ -n "$dosbox_pid" ] && kill "$dosbox_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    exit "$1"
}
fail() {
    echo "FAILED: $* (display ${DISPLAY:-none})"
    [ -f "$work/dosbox.log" ] && tail -5 "$work/dosbox.log"
    finish 1
}

# Xvfb picks a free display and writes its number; it is used once it answers.
start_xvfb() {
    rm -f "$work/display"
    Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
    xvfb_pid=$!
    for i in $(seq 50); do
        if [ -s "$work/display" ]; then
            DISPLAY=:$(cat "$work/display")
            export DISPLAY
            xdotool getdisplaygeometry >/dev/null 2>&1 && return 0
        fi
        sleep 0.1
    done
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=
    return 1
}
start_dosbox() {
    HOME="$work" SDL_AUDIODRIVER=dummy dosbox -conf "$work/dosbox.conf" -noconsole \
        >"$work/dosbox.log" 2>&1 &
    dosbox_pid=$!
}

# Waits up to $1 tenths of a second for DOSBox to end.
wait_for_exit() {
    [ -n "$dosbox_pid" ] || return 0
    for i in $(seq "$1"); do
        kill -0 "$dosbox_pid" 2>/dev/null || { wait "$dosbox_pid"; dosbox_pid=; return 0; }
        sleep 0.1
    done
    return 1
}

stop_xvfb() {
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=
}

# A display that has just been given up by another server can refuse SDL for a moment: then
# DOSBox ends without having run the program (no CODE.TXT), and it is tried again on a fresh
# server. The checks without a capture wait for DOSBox's end here.
for attempt in 1 2 3; do
    rm -f "$work/c/CODE.TXT"
    start_xvfb || start_xvfb || fail "Xvfb did not start"
    start_dosbox
    if [ "$check" = turns_until_key ]; then
        wait_for_exit 10 || break  # still running: the wheel turns
    else
        wait_for_exit 300 || fail "DOSBox did not end"
    fi
    [ -f "$work/c/CODE.TXT" ] && break
    echo "DOSBox ended without running the program: $(tail -1 "$work/dosbox.log")"
    stop_xvfb
done

if [ "$check" = turns_until_key ]; then
    window=
    for i in $(seq 100); do
        window=$(xdotool search --class dosbox 2>/dev/null | tail -1)
        [ -n "$window" ] && break
        sleep 0.1
    done
    [ -n "$window" ] || fail "no DOSBox window"
    # The program loads the picture, builds its tables and turns the wheel; on a busy machine
    # DOSBox may need longer, so a capture that is not yet the wheel is taken again.
    sleep 3
    matched=
    for attempt in 1 2 3; do
        rm -f "$work/capture"/*.png
        xdotool windowfocus --sync "$window" key ctrl+F5
        capture=
        for i in $(seq 50); do
            capture=$(ls "$work/capture"/*.png 2>/dev/null | head -1)
            [ -n "$capture" ] && break
            sleep 0.1
        done
        [ -n "$capture" ] || fail "DOSBox wrote no screenshot"
        sleep 0.5  # written in whole
        if "$match" "$capture" "$dos/TARNW19.RLE"; then
            matched=yes
            break
        fi
        sleep 2
    done
    [ -n "$matched" ] || fail "the screenshot is not a frame of the wheel"
    xdotool windowfocus --sync "$window" key Right
fi
wait_for_exit 300 || fail "DOSBox did not end"

code=$(tr -d '\r\n ' <"$work/c/CODE.TXT" 2>/dev/null)
keys=$(tr -d '\r\n ' <"$work/c/KEYS.TXT" 2>/dev/null)
case $check in
    turns_until_key) printf '' >"$work/expected" ; expected_code=0 ;;
    missing_picture) printf 'tarnw19.rle can not be found.' >"$work/expected"; expected_code=0 ;;
    ega_refused)
        printf "\n  Sorry, this is the enhanced version and needs a VGA card.\n   You don't seem to have one.\n" \
            >"$work/expected"
        expected_code=1 ;;
    no_memory) printf 'Not enough memory to load tarnw19.rle.\n' >"$work/expected"; expected_code=1 ;;
    *) fail "unknown check $check" ;;
esac
[ "$code" = "$expected_code" ] || fail "exit code [$code], expected $expected_code"
[ "$keys" = none ] || fail "a key was left for the DOS prompt [$keys]"
cmp -s "$work/expected" "$work/c/OUT.TXT" ||
    fail "standard output was [$(cat "$work/c/OUT.TXT" 2>/dev/null)]"
echo "passed: $check (WHEELVW.COM is $(wc -c <"$dos/WHEELVW.COM") bytes)"
finish 0
