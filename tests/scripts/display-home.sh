# Sourced by the scripts that run the real program: a home of its own (runtime, config and
# state folders, 0700) in $home and an X display of its own in $DISPLAY, both gone at exit,
# with every program whose pid is in $run stopped first. fail MESSAGE ends the script.
home=$(mktemp -d "/tmp/tarnel-${script_name:-script}-XXXXXX")
chmod 700 "$home"
mkdir -m 700 "$home/runtime" "$home/config" "$home/state"
run=""
xvfb=""
cleanup() {
    [ -n "$run" ] && kill -9 $run 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$home"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# A display of our own, on the first free number. Two servers starting at once can both be
# handed one number and one of them then quits, so a display counts only once it answers.
for _ in 1 2 3 4 5; do
    rm -f "$home/display"
    Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$home/display" >/dev/null 2>&1 &
    xvfb=$!
    for _ in $(seq 50); do [ -s "$home/display" ] && break; sleep 0.1; done
    if [ -s "$home/display" ]; then
        export DISPLAY=":$(cat "$home/display")"
        sleep 0.2
        kill -0 "$xvfb" 2>/dev/null && xdotool getdisplaygeometry >/dev/null 2>&1 && break
    fi
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
    xvfb=""
done
[ -n "$xvfb" ] || fail "Xvfb did not start"
export XDG_RUNTIME_DIR=$home/runtime XDG_CONFIG_HOME=$home/config XDG_STATE_HOME=$home/state
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY
