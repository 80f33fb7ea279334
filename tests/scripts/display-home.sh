# Sourced by the scripts that run the real program: a home of its own (runtime, config and
# state folders, 0700) in $home and an X display of its own in $DISPLAY, both gone at exit,
# with every program whose pid is in $run stopped first. fail MESSAGE ends the script.
source "$(dirname "${BASH_SOURCE[0]}")/kill-ours.sh"
home=$(mktemp -d "/tmp/tarnel-${script_name:-script}-XXXXXX")
chmod 700 "$home"
mkdir -m 700 "$home/runtime" "$home/config" "$home/state"
run=""
xvfb=""
cleanup() {
    [ -n "$run" ] && kill_ours -KILL $run
    [ -n "$xvfb" ] && kill_ours -TERM "$xvfb"
    wait 2>/dev/null
    rm -rf "$home"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    if [ -n "${xvfb:-}" ]; then
        echo "--- the X server on $DISPLAY: $(kill -0 "$xvfb" 2>/dev/null && echo running || echo gone)," \
            "$(xdotool getdisplaygeometry 2>&1 | head -1)" >&2
    fi
    # What the programs said on their way, for a failure seen only under load.
    for log in "$home"/*.log; do
        [ -s "$log" ] && { echo "--- $(basename "$log"):"; tail -8 "$log"; } >&2
    done
    exit 1
}

# A display of our own. The server takes its number with a lock file, /tmp/.XN-lock, which
# only one server can make; a number is ours once that lock names our server and the display
# answers. (A number the server picks itself, with -displayfd, takes no lock, and a second
# server handed the same number can take the first one's socket away.)
for _ in $(seq 20); do
    number=$((200 + RANDOM % 700))
    [ -e "/tmp/.X$number-lock" ] && continue
    Xvfb ":$number" -screen 0 1280x800x24 -nolisten tcp >"$home/xvfb.log" 2>&1 &
    xvfb=$!
    export DISPLAY=":$number"
    for _ in $(seq 50); do
        kill -0 "$xvfb" 2>/dev/null || break
        owner=$( (tr -d ' \n' <"/tmp/.X$number-lock") 2>/dev/null || true)
        if [ "$owner" = "$xvfb" ] && xdotool getdisplaygeometry >/dev/null 2>&1; then
            break 2
        fi
        sleep 0.1
    done
    kill_ours -TERM "$xvfb" || true
    wait "$xvfb" 2>/dev/null || true
    xvfb=""
done
[ -n "$xvfb" ] || fail "Xvfb did not start"
export XDG_RUNTIME_DIR=$home/runtime XDG_CONFIG_HOME=$home/config XDG_STATE_HOME=$home/state
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY

# The first shown window of process $1 whose name matches $2, waited for up to $3 tenths of a
# second (100 when not given): its id printed, or nothing and false when none came.
window_of() {
    local w
    for _ in $(seq "${3:-100}"); do
        w=$(xdotool search --onlyvisible --pid "$1" --name "$2" 2>/dev/null | head -1 || true)
        [ -n "$w" ] && { echo "$w"; return 0; }
        sleep 0.1
    done
    return 1
}
