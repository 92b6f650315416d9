#!/usr/bin/env bash
# Installs both savers as screen-saver hacks (XScreenSaver, and MATE's screen saver through the
# desktop entries) and adds them to the programs: list of ~/.xscreensaver, leaving every other
# line as it was. Running it again changes nothing; the file is backed up before each change.
#
# Usage: scripts/install-xscreensaver.sh [--prefix DIR] [--list-only] [--file FILE]
#   --prefix DIR  where to install (default /usr: XScreenSaver looks for hacks and their
#                 settings descriptions there); sudo is used when DIR is not writable
#   --list-only   only add the hacks of DIR to the list, install nothing
#   --file FILE   the list to change (default ~/.xscreensaver)
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$top/build}"
prefix=/usr
install=1
file="$HOME/.xscreensaver"
while [ $# -gt 0 ]; do
    case "$1" in
        --prefix) prefix="$2"; shift 2 ;;
        --list-only) install=0; shift ;;
        --file) file="$2"; shift 2 ;;
        *) echo "usage: $0 [--prefix DIR] [--list-only] [--file FILE]" >&2; exit 2 ;;
    esac
done
hacks="$prefix/libexec/xscreensaver"

if [ "$install" -eq 1 ]; then
    "$top/scripts/setup.sh" "$build"
    sudo=""
    if [ "$(id -u)" -ne 0 ] && ! { mkdir -p "$prefix" 2>/dev/null && [ -w "$prefix" ]; }; then
        sudo="sudo"
    fi
    $sudo cmake --install "$build" --prefix "$prefix"
fi

# The entries still missing from the list.
entries=()
for hack in "Velmora IV:velmora_iv" "Velmora V:velmora_v"; do
    label="${hack%%:*}"
    name="${hack##*:}"
    if [ -f "$file" ] && grep -q "/$name --root" "$file"; then
        echo "$name is listed in $file already"
        continue
    fi
    entries+=("  \"$label\"  $hacks/$name --root")
done
[ ${#entries[@]} -eq 0 ] && exit 0

if [ -f "$file" ]; then
    cp -p "$file" "$file.before-velmora"
    echo "Backed up $file as $file.before-velmora"
else
    # A new file starts from the daemon's own list, so that no hack goes missing from it.
    defaults=""
    for candidate in /etc/X11/app-defaults/XScreenSaver /usr/share/X11/app-defaults/XScreenSaver; do
        [ -f "$candidate" ] && defaults="$candidate" && break
    done
    if [ -n "$defaults" ]; then
        awk '/^\*programs:/ { on = 1; sub(/^\*/, "") }
             on { print; if ($0 !~ /\\$/) exit }' "$defaults" > "$file"
    fi
fi
grep -q '^programs:' "$file" 2>/dev/null || echo 'programs:' >> "$file"

# The new entries go first in the list: after them the list goes on as it was.
list="$(printf '%s\n' "${entries[@]}")"
tmp="$(mktemp "$file.XXXXXX")"
awk -v list="$list" '
    !done && /^programs:/ {
        rest = substr($0, 10)
        ends = rest ~ /^[ \t]*$/         # the list was empty
        goesOn = rest ~ /^[ \t]*\\$/    # the list starts on the next line
        print "programs:\t\t\t\t\t\t\t      \\"
        n = split(list, lines, "\n")
        for (i = 1; i <= n; i++) {
            print lines[i] "\t\t\t\t    \\n" (i == n && ends ? "" : "\\")
        }
        if (!ends && !goesOn) print "  " rest
        done = 1
        next
    }
    { print }' "$file" > "$tmp"
mv "$tmp" "$file"
printf 'Added to %s:\n%s\n' "$file" "$list"
