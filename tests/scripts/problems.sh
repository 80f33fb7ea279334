#!/usr/bin/env bash
# The real program on a display of its own: in a folder not trusted, nothing of the file runs
# while it is edited (its BEGIN block would write a file); an unterminated here-document typed
# there is underlined in red at once, and F8 takes the caret to it; in a trusted folder perl -c
# runs by itself and its errors are underlined. Usage: problems.sh PROGRAM [SCREENSHOT.png]
set -euo pipefail
program=$1
shot=${2:-}

script_name=problems
source "$(dirname "$0")/display-home.sh"
export HOME=$home
trusted=$home/trusted
untrusted=$home/untrusted
mkdir -p "$trusted" "$untrusted" "$home/config/Kestrin"
cat >"$home/config/Kestrin/Tarnel.conf" <<CONF
[Settings]
AccurateColouring=1
TrustedFolders=$trusted
CONF
printf "BEGIN { open my \$f, '>', '%s' }\nmy \$x = 1;\nprint \$x;\n" "$untrusted/ran" >"$untrusted/open.pl"
printf "BEGIN { open my \$f, '>', '%s' }\nmy \$x = ;\n" "$trusted/ran" >"$trusted/checked.pl"

# The share of the error's red among a window's pixels.
reds() {
    import -window "$1" "$home/now.png"
    convert "$home/now.png" -fill black +opaque '#E40000' -fill white -opaque '#E40000' \
        -format '%[fx:int(mean*w*h)]' info:
}

(cd "$home" && "$program" --nologo -geometry 1000x700+0+0 "$untrusted/open.pl") >"$home/log" 2>&1 &
run=$!
main=$(window_of "$run" 'open\.pl' 100 || true)
[ -n "$main" ] || fail "no window: $(cat "$home/log")"
xdotool windowfocus --sync "$main"
sleep 0.5
key() {
    xdotool key --window "$main" "$@"
    sleep 0.3
}
[ "$(reds "$main")" -eq 0 ] || fail "red shows before anything is wrong"
key ctrl+End
xdotool type --window "$main" --delay 20 'print <<EOT;'
sleep 0.5
[ "$(reds "$main")" -gt 10 ] || fail "the unterminated here-document is not underlined"
key Return
xdotool type --window "$main" --delay 20 'text'
sleep 2
[ ! -e "$untrusted/ran" ] || fail "the untrusted file's BEGIN block ran without F7"

# F8 from the top: the caret goes to the "<<", where a typed "#" lands.
key ctrl+Home
key F8
xdotool type --window "$main" '#'
key ctrl+s
sleep 0.5
grep -q '^print #<<EOT;$' "$untrusted/open.pl" || fail "F8 did not go to the problem: $(cat "$untrusted/open.pl")"
[ ! -e "$untrusted/ran" ] || fail "the untrusted file's BEGIN block ran"

# The trusted folder's file: perl -c runs by itself and underlines its error.
"$program" "$trusted/checked.pl" >>"$home/log" 2>&1 &
for _ in $(seq 100); do
    [ -e "$trusted/ran" ] && break
    sleep 0.1
done
[ -e "$trusted/ran" ] || fail "perl -c did not run by itself in the trusted folder"
sleep 1.5
[ "$(reds "$main")" -gt 10 ] || fail "perl -c's error is not underlined"
key alt+v e
if [ -n "$shot" ]; then
    import -window "$main" "$shot"
fi
kill -0 "$run" 2>/dev/null || fail "tarnel ended: $(cat "$home/log")"
echo "problems: underlined as typed, F8 there, nothing run untrusted, perl -c by itself when trusted"
