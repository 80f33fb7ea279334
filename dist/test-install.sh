#!/usr/bin/env bash
# Installs the package that package.sh built into a fresh Debian 12 root and checks it there,
# as a user of that system would meet it: "apt install ./tarnel_*.deb", "tarnel --version",
# a start on a display (an Xvfb of its own) with a file, the help from the Help menu, and
# "apt remove tarnel" leaving none of the package's files behind. Screenshots of the start and
# of the help go to build-install/. The root comes from debootstrap once (build-install/
# pristine) and is copied afresh for every run. Needs root, through sudo when not run as
# root, and the network to reach Debian's archive. Usage: dist/test-install.sh [PACKAGE.deb]
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "$(id -u)" -ne 0 ]; then
    exec sudo "$0" "$@"
fi
source ./scripts-common.sh
tarnel_install_missing debootstrap xvfb xdotool imagemagick

deb=${1:-$(ls -t build-package/tarnel_*.deb 2>/dev/null | head -1)}
[ -f "$deb" ] || { echo "No package: run ./package.sh first" >&2; exit 1; }
deb=$(realpath "$deb")
version=$(dpkg-deb -f "$deb" Version)
work=$PWD/build-install
pristine=$work/pristine
root=$work/root
mkdir -p "$work"
if [ ! -e "$pristine/.complete" ]; then
    rm -rf "$pristine"
    debootstrap --variant=minbase bookworm "$pristine" http://deb.debian.org/debian
    touch "$pristine/.complete"
fi

script_name=install
source tests/scripts/display-home.sh
mounted=()
finish() {
    for ((i = ${#mounted[@]} - 1; i >= 0; --i)); do umount -l "${mounted[i]}" 2>/dev/null || true; done
    cleanup
}
trap finish EXIT
step() { echo "== $*"; }

step "a fresh root in $root"
rm -rf "$root"
cp -a "$pristine" "$root"
rm "$root/.complete"
cp /etc/resolv.conf "$root/etc/resolv.conf"
mount -t proc proc "$root/proc" && mounted+=("$root/proc")
mount --bind /dev "$root/dev" && mounted+=("$root/dev")
mount --bind /dev/pts "$root/dev/pts" && mounted+=("$root/dev/pts")
mkdir -p "$root/tmp/.X11-unix"
mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix" && mounted+=("$root/tmp/.X11-unix")
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 "$@"; }
# A user of that system, with the runtime folder a login gives.
in_root useradd --create-home --uid 4242 --shell /bin/bash perlfan
install -d -m 700 -o 4242 -g 4242 "$root/run/user/4242"
as_user=(chroot --userspec=4242:4242 "$root" env -i PATH=/usr/bin:/bin LANG=C.UTF-8
         HOME=/home/perlfan XDG_RUNTIME_DIR=/run/user/4242 DISPLAY="$DISPLAY")

step "apt install ./$(basename "$deb")"
cp "$deb" "$root/tmp/"
in_root apt-get update -qq
chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive \
    sh -c "cd /tmp && apt install -y -q ./$(basename "$deb")"
in_root dpkg -L tarnel >"$work/files"

step "tarnel --version"
printed=$("${as_user[@]}" tarnel --version)
[ "$printed" = "Tarnel $version" ] || fail "tarnel --version printed '$printed'"

step "a start with a file"
cp tests/platform/qt/sample.pl "$root/home/perlfan/sample.pl"
chown 4242:4242 "$root/home/perlfan/sample.pl"
# A simple command, so that $! is the program's own process (chroot and env exec it).
"${as_user[@]}" tarnel --nologo /home/perlfan/sample.pl >"$work/tarnel.log" 2>&1 &
run=$!
main=""
for _ in $(seq 200); do
    main=$(xdotool search --onlyvisible --name 'Tarnel - .*sample\.pl' 2>/dev/null | head -1 || true)
    [ -n "$main" ] && break
    kill -0 "$run" 2>/dev/null || fail "tarnel ended: $(cat "$work/tarnel.log")"
    sleep 0.1
done
[ -n "$main" ] || fail "no window shows sample.pl: $(cat "$work/tarnel.log")"
sleep 1
import -window root "$work/started.png"

step "Help > Help..."
xdotool windowfocus --sync "$main"
xdotool key --window "$main" alt+h
sleep 0.5
xdotool key h
help=""
for _ in $(seq 100); do
    help=$(xdotool search --onlyvisible --name '^Tarnel Help$' 2>/dev/null | head -1 || true)
    [ -n "$help" ] && break
    sleep 0.1
done
sleep 1
import -window root "$work/help.png"
[ -n "$help" ] || fail "the help does not show (see $work/help.png)"
# Ended as at logout: at once, and without a word.
kill -TERM "$run"
for _ in $(seq 100); do
    kill -0 "$run" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$run" 2>/dev/null && fail "tarnel does not end on SIGTERM"
wait "$run" 2>/dev/null || true
run=""
[ ! -s "$work/tarnel.log" ] || fail "tarnel said: $(cat "$work/tarnel.log")"

step "apt remove tarnel"
in_root env DEBIAN_FRONTEND=noninteractive apt-get remove -y -q tarnel
status=$(in_root dpkg-query -W -f='${db:Status-Status}' tarnel 2>/dev/null || true)
case "$status" in "" | not-installed) ;; *) fail "after apt remove, dpkg says '$status'" ;; esac
left=()
while read -r path; do
    [ -e "$root$path" ] || continue
    # Folders of other packages (/usr/share/icons/hicolor/...) stay.
    [ -d "$root$path" ] && in_root dpkg-query -S "$path" >/dev/null 2>&1 && continue
    left+=("$path")
done <"$work/files"
[ ${#left[@]} -eq 0 ] || fail "left behind: ${left[*]}"
echo "The package installs, runs, shows its help and goes: $deb"
