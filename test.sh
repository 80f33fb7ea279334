#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
source ./scripts-common.sh
tarnel_install_missing
tarnel_build
cd build
ctest --output-on-failure -j "$(nproc)" --timeout 600
