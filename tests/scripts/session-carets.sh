#!/usr/bin/env bash
# The real program on a display of its own: three files open with their carets placed, quit
# from the File menu, a plain start, and typing and saving in each: the characters land where
# the carets were, and only there.
# Usage: session-carets.sh PROGRAM
set -euo pipefail
program=$1

script_name=session
source "$(dirname "$0")/display-home.sh"
mkdir -m 700 "$home/work"
for name in a b c; do
    for i in $(seq 1 40); do printf 'my $%s%d = %d;\n' "$name" "$i" "$i"; done >"$home/work/$name.pl"
    cp "$home/work/$name.pl" "$home/work/$name.orig"
done

window() {
    for _ in $(seq 100); do
        w=$(xdotool search --onlyvisible --pid "$1" --name "$2" 2>/dev/null | head -1 || true)
        [ -n "$w" ] && { echo "$w"; return 0; }
        sleep 0.1
    done
    return 1
}
# A moment for the program to take what was typed before the next key goes elsewhere.
settle() { sleep 0.4; }
goto_line() {
    xdotool key ctrl+g
    window "$run" "^Go To$" >/dev/null || fail "no Go To box"
    xdotool type --delay 20 "$1"
    xdotool key Return
    settle
}
quit() {
    xdotool key alt+f
    settle
    xdotool key x
    for _ in $(seq 100); do kill -0 "$run" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$run" 2>/dev/null && fail "still running after File > Exit"
    wait "$run" || fail "File > Exit ended with status $?"
    run=""
}

# A plain start, handed the three files by a later start: this run's session is kept.
"$program" --nologo >"$home/first.log" 2>&1 &
run=$!
window "$run" "^Tarnel$" >/dev/null || fail "no main window"
"$program" "$home/work/a.pl" "$home/work/b.pl" "$home/work/c.pl" >>"$home/first.log" 2>&1
main=$(window "$run" "c\.pl") || fail "the files did not open: $(cat "$home/first.log")"
xdotool windowfocus --sync "$main" 2>/dev/null || true
settle
# c.pl: line 5 after three characters; b.pl: line 12 at its end; a.pl: line 30's start.
goto_line 5
xdotool key Right Right Right
xdotool key ctrl+shift+Tab
settle
goto_line 12
xdotool key End
xdotool key ctrl+shift+Tab
settle
goto_line 30
quit
[ -f "$home/state/tarnel/session" ] || fail "no session written"
[ "$(stat -c %a "$home/state/tarnel/session")" = 600 ] || fail "the session is not private"

# The next plain start: type and save in each, the active one (a.pl) first.
"$program" --nologo >"$home/second.log" 2>&1 &
run=$!
main=$(window "$run" "a\.pl") || fail "the session did not reopen a.pl: $(cat "$home/second.log")"
xdotool windowfocus --sync "$main" 2>/dev/null || true
settle
for mark in A B C; do
    xdotool type --delay 20 "#$mark#"
    xdotool key ctrl+s
    settle
    xdotool key ctrl+Tab
    settle
done
quit

expect() { # NAME LINE COLUMN MARK: that line of NAME.pl is the original with MARK put in at COLUMN
    local want
    want=$(sed -n "$2p" "$home/work/$1.orig")
    want="${want:0:$3}$4${want:$3}"
    [ "$(sed -n "$2p" "$home/work/$1.pl")" = "$want" ] ||
        fail "$1.pl line $2 is '$(sed -n "$2p" "$home/work/$1.pl")', not '$want'"
    # Nothing else changed.
    diff <(sed "$2d" "$home/work/$1.orig") <(sed "$2d" "$home/work/$1.pl") >/dev/null ||
        fail "$1.pl changed elsewhere"
}
# A third start with c.pl gone: one box names it, and after it the keyboard is back in a.pl,
# whose caret was just after what was typed there.
mv "$home/work/c.pl" "$home/work/c.gone"
"$program" --nologo >"$home/third.log" 2>&1 &
run=$!
# The files open before the box shows; then the main window is named after a.pl.
window "$run" "a\.pl" >/dev/null || fail "the third start did not reopen a.pl"
box=""
for _ in $(seq 100); do
    box=$(xdotool search --onlyvisible --pid "$run" --name "^Tarnel$" 2>/dev/null | head -1 || true)
    [ -n "$box" ] && break
    sleep 0.1
done
[ -n "$box" ] || fail "no box for the file that has gone"
settle
xdotool key Return
settle
xdotool type --delay 20 "#D#"
xdotool key ctrl+s
settle
quit
mv "$home/work/c.gone" "$home/work/c.pl"
expect a 30 0 "#A##D#"
line12=$(sed -n 12p "$home/work/b.orig")
expect b 12 "${#line12}" "#B#"
expect c 5 3 "#C#"
echo "ok: the carets of three files came back, and typing landed there"
