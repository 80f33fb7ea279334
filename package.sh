#!/usr/bin/env bash
# Builds the Debian package tarnel_VERSION_ARCH.deb in build-package/ from a Release build,
# and checks it and its desktop files with the tools made for them.
set -euo pipefail
cd "$(dirname "$0")"
source ./scripts-common.sh
# dpkg-dev: dpkg-shlibdeps, which finds the package's Depends; the rest checks what is built.
tarnel_install_missing dpkg-dev file lintian desktop-file-utils appstream man-db
# Debian's hardening flags, as its own packages are built with.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARNEL_TESTS=OFF \
    -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)"
cmake --build build-package
rm -f build-package/tarnel_*.deb
(cd build-package && cpack -G DEB)
deb="$(ls build-package/tarnel_*.deb)"

desktop-file-validate dist/com.kestrin.Tarnel.desktop
appstreamcli validate --no-net build-package/com.kestrin.Tarnel.metainfo.xml
warnings="$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
    man --warnings -E UTF-8 -l -Tutf8 -Z build-package/tarnel.1 2>&1 >/dev/null)"
if [ -n "$warnings" ]; then
    echo "$warnings" >&2
    exit 1
fi
# Errors fail the build; warnings are shown.
lintian --fail-on error --tag-display-limit 0 "$deb"
echo "Built $deb"
