#!/usr/bin/env bash
# The real program on a display of its own, killed with SIGKILL while a document has unsaved
# typing: the next start offers the copy, recovering it opens the typed text under the
# file's name, and Save writes exactly that text, line endings included.
# Usage: recovery-kill.sh PROGRAM
set -euo pipefail
program=$1

script_name=recovery
source "$(dirname "$0")/display-home.sh"
mkdir -m 700 "$home/work"

file=$home/work/script.pl
printf 'use strict;\r\nprint 1;\r\n' >"$file"
expected=$(printf 'my $x = 42;\r\n# enduse strict;\r\nprint 1;\r\n' | od -An -tx1)

# The window of the program whose title names $2, once it shows.
window() {
    for _ in $(seq 100); do
        w=$(xdotool search --onlyvisible --pid "$1" --name "$2" 2>/dev/null | head -1 || true)
        [ -n "$w" ] && { echo "$w"; return 0; }
        sleep 0.1
    done
    return 1
}
copies() { find "$home/state/tarnel/recovery" -name '*.text' 2>/dev/null | wc -l; }

"$program" --nologo "$file" >"$home/first.log" 2>&1 &
run=$!
main=$(window "$run" "script.pl") || fail "no window for the file"
xdotool windowfocus --sync "$main" 2>/dev/null || true
xdotool type --delay 20 'my $x = 42;'
xdotool key Return
xdotool type --delay 20 '# end'
# The copy is written a few seconds after the last change.
for _ in $(seq 100); do [ "$(copies)" -ge 1 ] && break; sleep 0.1; done
[ "$(copies)" -ge 1 ] || fail "no copy of the unsaved text: $(cat "$home/first.log")"
kill -9 "$run"
wait "$run" 2>/dev/null || true
run=""
[ "$(od -An -tx1 "$file")" = "$(printf 'use strict;\r\nprint 1;\r\n' | od -An -tx1)" ] ||
    fail "the file changed before it was saved"

"$program" --nologo >"$home/second.log" 2>&1 &
run=$!
# The box: of the program's two windows, the smaller one (both are titled "Tarnel").
box=""
for _ in $(seq 100); do
    windows=$(xdotool search --onlyvisible --pid "$run" 2>/dev/null || true)
    if [ "$(echo "$windows" | grep -c .)" -ge 2 ]; then
        box=$(for w in $windows; do
            echo "$(xdotool getwindowgeometry "$w" | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p') $w"
        done | sort -n | head -1 | cut -d' ' -f2)
        break
    fi
    sleep 0.1
done
[ -n "$box" ] || fail "the second start offers nothing"
xdotool windowfocus --sync "$box" key Return # Yes: recover
main=$(window "$run" "script.pl") || fail "the recovered text has no window"
xdotool windowfocus --sync "$main" 2>/dev/null || true
xdotool key ctrl+s
for _ in $(seq 100); do
    [ "$(od -An -tx1 "$file")" = "$expected" ] && break
    sleep 0.1
done
[ "$(od -An -tx1 "$file")" = "$expected" ] ||
    fail "saved after recovery: $(od -c "$file" | head -3)"
for _ in $(seq 50); do [ "$(copies)" -eq 0 ] && break; sleep 0.1; done
[ "$(copies)" -eq 0 ] || fail "the copy stayed after the save"
echo "ok: killed with unsaved typing, recovered and saved byte for byte"
