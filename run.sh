#!/usr/bin/env bash
# Installs what is missing, builds the editor and starts it with the given files.
set -euo pipefail
# File names stay relative to the caller's folder: the script does not change it.
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/scripts-common.sh"
# xdg-utils: the help files open in the desktop's default program. The Noto faces show the
# CJK characters and emoji of UTF-8 documents that the monospaced face lacks.
tarnel_install_missing xdg-utils fonts-noto-cjk fonts-noto-color-emoji
tarnel_build --target tarnel
exec "$here/build/tarnel" "$@"
