#!/usr/bin/env bash
# The real program on a display of its own: Replace in Files over a small tree (a CR LF file and
# a Windows-1252 one among them, a skipped folder beside them) with the fields it kept from the
# last time, its preview's Replace, then Save All, leaves exactly the files `perl -pi -e` makes
# of a copy. Usage: find-in-files.sh
# PROGRAM [SCREENSHOT.png]
set -euo pipefail
program=$1
shot=${2:-}

script_name=find-in-files
source "$(dirname "$0")/display-home.sh"
export HOME=$home
project=$home/project
mkdir -p "$project/lib/Shelf" "$project/blib/lib"
printf 'package Shelf;\nuse Carp;\nsub get { croak "no" unless @_; return $_[0]{count} }\n1;\n' \
    >"$project/lib/Shelf.pm"
printf 'use Carp;\r\nsub f { croak("bad") if $x; croaked() }\r\n' >"$project/dos.pl"
printf '# caf\xe9\ncroak "x";\n' >"$project/latin.pl"
printf 'croak "built";\n' >"$project/blib/lib/Shelf.pm"
printf 'print "t\\n";\n' >"$project/t.pl"
expected=$home/expected
cp -r "$project" "$expected"
(cd "$expected" && find . -name blib -prune -o -type f -exec perl -pi -e 's/\bcroak\b/confess/g' {} +)

# The fields Find in Files keeps: a pattern, its replacement, Match case, Replace in Files.
mkdir -p "$home/config/Kestrin"
cat >"$home/config/Kestrin/Tarnel.conf" <<'CONF'
[FindInFiles]
What=\\bcroak\\b
ReplaceWith=confess
MatchCase=1
Regex=1
Replace=1
CONF

(cd "$project" && "$program" --nologo -geometry 1100x700+0+0 "$project/t.pl") >"$home/log" 2>&1 &
run=$!
main=$(window_of "$run" 't\.pl' 100 || true)
[ -n "$main" ] || fail "no window: $(cat "$home/log")"
xdotool windowfocus --sync "$main"
sleep 0.5
xdotool key ctrl+shift+f
dialog=$(window_of "$run" '^Find in Files$' 30 || true)
[ -n "$dialog" ] || fail "Ctrl+Shift+F showed no Find in Files dialog"
# The dialog opens with the fields of the last time, its folder the active document's: the
# project.
sleep 0.5
xdotool key --window "$dialog" Return
sleep 1.5
[ "$(cat "$project/dos.pl")" = "$(printf 'use Carp;\r\nsub f { croak("bad") if $x; croaked() }\r')" ] ||
    fail "the preview changed a file"
# The preview's Replace (Alt+R in the main window), then Save All.
xdotool windowfocus --sync "$main"
xdotool key alt+r
sleep 1
xdotool key ctrl+shift+s
sleep 1
if [ -n "$shot" ]; then
    import -window "$main" "$shot"
fi
diff -r "$expected" "$project" >"$home/diff.log" 2>&1 ||
    fail "the files differ from perl -pi -e's: $(head -20 "$home/diff.log")"
kill -0 "$run" 2>/dev/null || fail "tarnel ended: $(cat "$home/log")"
echo "find-in-files: Replace in Files and Save All wrote what perl -pi -e writes"
