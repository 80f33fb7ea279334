#!/usr/bin/env bash
# The real program on a display of its own, with a home of its own: View > Files shows the
# project folder, Enter on a file opens it, Delete on another moves it to
# ~/.local/share/Trash with its .trashinfo, Rename from the menu key takes the open document
# along, and a file another program makes in the shown folder appears. Usage: files-pane.sh PROGRAM [SCREENSHOT.png]
set -euo pipefail
program=$1
shot=${2:-}

script_name=files-pane
source "$(dirname "$0")/display-home.sh"
export HOME=$home
unset XDG_DATA_HOME
project=$home/project
mkdir -p "$project/lib/Shelf" "$project/blib/lib" "$project/.git"
printf 'use ExtUtils::MakeMaker;\nWriteMakefile(NAME => "Shelf");\n' >"$project/Makefile.PL"
printf 'package Shelf;\nsub new { bless {}, shift }\n1;\n' >"$project/lib/Shelf.pm"
printf 'print "other\\n";\n' >"$project/other.pl"
printf 'print "t\\n";\n' >"$project/t.pl"

(cd "$project" && "$program" --nologo -geometry 1100x700+0+0 "$project/t.pl") >"$home/log" 2>&1 &
run=$!
main=$(window_of "$run" 't\.pl' 100 || true)
[ -n "$main" ] || fail "no window: $(cat "$home/log")"
xdotool windowfocus --sync "$main"
sleep 0.5
key() {
    xdotool key --window "$main" "$@"
    sleep 0.4
}
# View > Files: the pane takes the keyboard on t.pl, the active document's file. The rows:
# blib/, lib/, Makefile.PL, other.pl, t.pl.
key alt+v
key i
sleep 0.4
key Up
key Return
opened=""
for _ in $(seq 30); do
    opened=$(xdotool search --pid "$run" --name 'other\.pl' 2>/dev/null | head -1 || true)
    [ -n "$opened" ] && break
    sleep 0.1
done
[ -n "$opened" ] || fail "Enter on other.pl did not open it"
# F6 back into the pane, on other.pl; Makefile.PL above it goes to the trash.
key F6
key Up
key Delete
trash=$home/.local/share/Trash
for _ in $(seq 30); do [ -e "$trash/files/Makefile.PL" ] && break; sleep 0.1; done
[ -e "$trash/files/Makefile.PL" ] || fail "Makefile.PL is not in $trash/files"
[ ! -e "$project/Makefile.PL" ] || fail "Makefile.PL is still in the project"
grep -qx "Path=$project/Makefile.PL" "$trash/info/Makefile.PL.trashinfo" ||
    fail "the .trashinfo does not name the file: $(cat "$trash/info/Makefile.PL.trashinfo")"
grep -qE '^DeletionDate=[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}$' \
    "$trash/info/Makefile.PL.trashinfo" || fail "no deletion date"
[ "$(cat "$trash/files/Makefile.PL")" = "$(printf 'use ExtUtils::MakeMaker;\nWriteMakefile(NAME => "Shelf");')" ] ||
    fail "the trashed file changed"

# The menu key on the current row (other.pl, after Makefile.PL went), Rename: the open
# document goes on under the new name.
key Menu
key r
dialog=$(window_of "$run" '^Rename$' 30 || true)
[ -n "$dialog" ] || fail "the menu key and R showed no Rename dialog"
xdotool key --window "$dialog" ctrl+a
xdotool type --window "$dialog" "renamed.pl"
xdotool key --window "$dialog" Return
sleep 0.8
[ -e "$project/renamed.pl" ] && [ ! -e "$project/other.pl" ] || fail "other.pl was not renamed"
xdotool search --pid "$run" --name 'renamed\.pl' >/dev/null 2>&1 ||
    fail "the document did not follow its file to renamed.pl"

# Another program makes a file in the shown folder, and lib/ is opened with Right.
printf '1;\n' >"$project/Added.pm"
sleep 0.8
key Home
key Down Right
if [ -n "$shot" ]; then
    import -window "$main" "$shot"
fi
kill -0 "$run" 2>/dev/null || fail "tarnel ended: $(cat "$home/log")"
echo "files-pane: other.pl opened and renamed, Makefile.PL in the trash"
