#!/usr/bin/env bash
# Takes doc/screenshot.png, the picture in the README, from the real program: build/tarnel on
# an Xvfb display of its own, with settings of its own, showing doc/Shelf.pm with the
# Workspace pane and what Check Syntax says in the Output pane. Run it again whenever the
# window changes, and commit the picture. Usage: doc/make-screenshot.sh [PROGRAM]
set -euo pipefail
cd "$(dirname "$0")/.."
source ./scripts-common.sh
tarnel_install_missing imagemagick
program=${1:-build/tarnel}
if [ "$#" -eq 0 ]; then
    tarnel_build --target tarnel
fi
program=$(realpath "$program")
sample=$PWD/doc/Shelf.pm

script_name=screenshot
source tests/scripts/display-home.sh
# The look of a first start, with the colourer that reads Perl as Perl does and line numbers.
mkdir -p "$home/config/Kestrin"
cat >"$home/config/Kestrin/Tarnel.conf" <<'CONF'
[Settings]
AccurateColouring=1
LineNumbers=1
CONF

(cd doc && "$program" --nologo -geometry 1040x760+0+0 "$sample") >"$home/tarnel.log" 2>&1 &
run=$!
main=""
for _ in $(seq 200); do
    main=$(xdotool search --onlyvisible --name 'Shelf\.pm' 2>/dev/null | head -1 || true)
    [ -n "$main" ] && break
    kill -0 "$run" 2>/dev/null || fail "tarnel ended: $(cat "$home/tarnel.log")"
    sleep 0.1
done
[ -n "$main" ] || fail "no window shows Shelf.pm: $(cat "$home/tarnel.log")"
xdotool windowfocus --sync "$main"
sleep 0.5
xdotool key --window "$main" alt+w t # Window > Tile: the one document fills the space
sleep 0.3
xdotool key --window "$main" ctrl+alt+w # the Workspace pane
sleep 0.3
xdotool key --window "$main" F7 # Check Syntax, into the Output pane
sleep 3
import -window "$main" doc/screenshot.png
echo "Wrote doc/screenshot.png"
