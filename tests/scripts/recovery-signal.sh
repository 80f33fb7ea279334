#!/usr/bin/env bash
# The real program on a display of its own, sent SIGNAL within a moment of the last key
# typed, long before a copy would be written by itself: it writes the copy at once and ends
# without asking, and the next start offers exactly the typed text.
# Usage: recovery-signal.sh PROGRAM SIGNAL (TERM, HUP or INT)
set -euo pipefail
program=$1
signal=$2

script_name=signal
source "$(dirname "$0")/display-home.sh"
mkdir -m 700 "$home/work"

file=$home/work/script.pl
printf 'print 1;\n' >"$file"

window() {
    for _ in $(seq 100); do
        w=$(xdotool search --onlyvisible --pid "$1" --name "$2" 2>/dev/null | head -1 || true)
        [ -n "$w" ] && { echo "$w"; return 0; }
        sleep 0.1
    done
    return 1
}
copies() { find "$home/state/tarnel/recovery" -name '*.text' 2>/dev/null; }

"$program" --nologo "$file" >"$home/first.log" 2>&1 &
run=$!
main=$(window "$run" "script.pl") || fail "no window for the file"
xdotool windowfocus --sync "$main" 2>/dev/null || true
xdotool type --delay 20 'my $x;'
kill -s "$signal" "$run"
for _ in $(seq 50); do kill -0 "$run" 2>/dev/null || break; sleep 0.1; done
kill -0 "$run" 2>/dev/null && fail "still running 5 s after SIG$signal"
wait "$run" 2>/dev/null || true
run=""
[ "$(copies | wc -l)" -eq 1 ] || fail "SIG$signal left $(copies | wc -l) copies: $(cat "$home/first.log")"
grep -q 'my \$x;print 1;' $(copies) || fail "the copy lacks the last keys: $(cat $(copies))"
[ "$(cat "$file")" = "print 1;" ] || fail "the file changed"

# The next start offers it: a second window beside the main one, the box.
"$program" --nologo >"$home/second.log" 2>&1 &
run=$!
for _ in $(seq 100); do
    [ "$(xdotool search --onlyvisible --pid "$run" 2>/dev/null | grep -c .)" -ge 2 ] && break
    sleep 0.1
done
[ "$(xdotool search --onlyvisible --pid "$run" 2>/dev/null | grep -c .)" -ge 2 ] ||
    fail "the next start offers nothing"
echo "ok: SIG$signal within moments of typing kept the copy, and the next start offers it"
