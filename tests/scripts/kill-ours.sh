# Sourced by the scripts that start programs in the background. kill_ours SIGNAL PID... signals
# those of the pids that are still running children of this shell, and fails when it signalled
# none. A child that has ended is reaped at once, and its pid may be another program's by the
# time a plain kill comes: another script's X server, say.
kill_ours() {
    local signal=$1 mine status=1
    shift
    mine=" $(jobs -rp | tr '\n' ' ') "
    for pid in "$@"; do
        [[ "$mine" == *" $pid "* ]] && kill "$signal" "$pid" 2>/dev/null && status=0
    done
    return $status
}
