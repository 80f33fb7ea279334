#!/usr/bin/env bash
# Renders the program's icon (src/resources/tarnel.svg) at the sizes the desktop's icon theme
# takes, into dist/icons/. Run it again after changing the picture, and commit what it makes.
set -euo pipefail
cd "$(dirname "$0")/.."
source ./scripts-common.sh
tarnel_install_missing librsvg2-bin optipng
for size in 16 32 48 64 128 256; do
    rsvg-convert --width "$size" --height "$size" --format png \
        --output "dist/icons/tarnel-$size.png" src/resources/tarnel.svg
    optipng -quiet -o5 -strip all "dist/icons/tarnel-$size.png"
done
