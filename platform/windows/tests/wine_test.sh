#!/usr/bin/env bash
# The Windows savers under Wine on a private Xvfb display. Exit 77 (skipped) when Wine, Xvfb,
# ImageMagick or xdotool is missing.
#   wine_test.sh prefix <prefix>                          make the Wine prefix the others use
#   wine_test.sh run <prefix> <saver.scr>                  /s: sprites on black that move; a key ends it
#   wine_test.sh preview <prefix> <saver.scr> <host.exe>   /p into a window of the test's own
#   wine_test.sh dialog <prefix> <saver.scr> <layout.exe> <hosted-layout>
#                                                          /c opens; the dialog manager lays dialog
#                                                          2003 out exactly as the hosted one does
#   wine_test.sh same <prefix> <saver.scr> <hosted-saver>  the same frames, pixel for pixel
set -uo pipefail
mode=$1
export WINEPREFIX=$2
shift 2
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wine=$(command -v wine64 || command -v wine || true)
for tool in "$wine" Xvfb convert compare xdotool; do
    if [ -z "$tool" ] || ! command -v "$tool" >/dev/null; then
        echo "SKIPPED: needs Wine, Xvfb, ImageMagick and xdotool (scripts/setup.sh installs them)"
        exit 77
    fi
done
work=$(mktemp -d)
xvfb_pid=""
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

start_display() {
    exec 5>"$work/display"
    Xvfb -displayfd 5 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 50); do
        [ -s "$work/display" ] && break
        sleep 0.1
    done
    export DISPLAY=":$(cat "$work/display")"
}

# The fraction of pixels of a PNG that are not black.
lit() { convert "$1" -fill white +opaque black -colorspace gray -format "%[fx:mean]" info:; }
at_least() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a >= b) }'; }

case "$mode" in
prefix)
    start_display
    "$wine" wineboot -i >/dev/null 2>&1
    "$wine" wineserver -w 2>/dev/null || wineserver -w 2>/dev/null
    [ -d "$WINEPREFIX/drive_c" ] || { echo "no Wine prefix made"; exit 1; }
    ;;
run)
    start_display
    "$wine" "$1" /s &
    saver=$!
    sleep 4
    import -window root "$work/a.png"
    sleep 1
    import -window root "$work/b.png"
    a=$(lit "$work/a.png")
    moved=$(compare -metric AE "$work/a.png" "$work/b.png" null: 2>&1)
    echo "lit: $a, pixels changed between the shots: $moved"
    at_least "$a" 0.01 || { echo "no sprites drawn"; exit 1; }
    at_least 0.7 "$a" || { echo "not on black"; exit 1; }
    [ "${moved%% *}" -gt 0 ] 2>/dev/null || { echo "the sprites do not move"; exit 1; }
    xdotool key Left
    for _ in $(seq 50); do
        kill -0 $saver 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 $saver 2>/dev/null; then
        echo "a key did not end the saver"
        kill $saver
        exit 1
    fi
    wait $saver
    ;;
preview)
    # Wine does not show a child window of another process inside its parent (the parent's
    # process owns the picture), so the pixels cannot be checked here: the saver must make its
    # window inside the test's, fill it, and run its frames to the end.
    start_display
    seen=$("$wine" "$2" "$1" --frames 40 | tr -d '\r') || { echo "the preview run failed"; exit 1; }
    echo "$seen"
    [ "$seen" = "preview 152x112" ] || { echo "the preview did not fill its parent"; exit 1; }
    ;;
dialog)
    start_display
    "$wine" "$1" --frames 20 --screenshot 'Z:'"${work//\//\\}"'\dialog.png' /c ||
        { echo "the settings dialog did not run"; exit 1; }
    [ -s "$work/dialog.png" ] || { echo "no picture of the settings dialog"; exit 1; }
    "$wine" "$2" "$1" | tr -d '\r' > "$work/windows.txt"
    "$3" > "$work/hosted.txt"
    diff -u "$work/hosted.txt" "$work/windows.txt"
    # Every control exactly where the other dialog manager puts it, except across: Windows'
    # up-down control is wider than its template and overlaps its buddy's border, which moves
    # the spin and narrows the edit by up to 3 units.
    if ! paste -d' ' "$work/hosted.txt" "$work/windows.txt" | awk '
        $1 != $7 || $2 != $8 || $4 != $10 || $6 != $12 { bad = 1 }
        ($2 == "MSCTLS_UPDOWN32" || ($2 == "EDIT" && $1 >= 1027 && $1 <= 1030)) {
            if ($3 - $9 > 3 || $9 - $3 > 3 || $5 - $11 > 3 || $11 - $5 > 3) bad = 1; next }
        $3 != $9 || $5 != $11 { bad = 1 }
        END { exit bad }'; then
        echo "the controls are not where the hosted dialog manager puts them"
        exit 1
    fi
    echo "$(wc -l < "$work/windows.txt") controls in the same places"
    ;;
same)
    start_display
    # Under Wine the animations step by the real clock, the hosted run by a simulated one: a
    # frame that comes late on a loaded machine shows an animation one step behind. Three tries.
    for try in 1 2 3; do
        "$wine" "$1" --frames 60 --seed 7 --screenshot 'Z:'"${work//\//\\}"'\windows.png' /s
        VELMORA_REGISTRY_FILE="$work/registry.reg" "$2" --headless --size 1024x768 --frames 60 \
            --seed 7 --screenshot "$work/hosted.png" s >/dev/null
        differ=$(compare -metric AE "$work/windows.png" "$work/hosted.png" null: 2>&1)
        echo "try $try: $differ pixels differ"
        [ "$differ" = "0" ] && exit 0
    done
    exit 1
    ;;
*)
    echo "unknown mode $mode"
    exit 2
    ;;
esac
