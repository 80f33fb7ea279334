#!/usr/bin/env bash
# A flood of later starts naming a folder, each on a real X display: the first instance keeps
# running, shows one box at a time however many starts come, and afterwards still opens a
# file a later start hands over. While the box is open the waiting messages fill the queue:
# a start naming a file is then refused and opens its own window (saying so on stderr), a start
# naming nothing is taken and ends. Usage: instance-flood.sh PROGRAM SAMPLE_FILE [STARTS]
set -euo pipefail
program=$1
sample=$2
starts=${3:-257} # one shows the box, 256 fill the queue

script_name=flood
source "$(dirname "$0")/display-home.sh"

"$program" --nologo >"$home/first.log" 2>&1 &
first=$!
run=$first
main=""
for _ in $(seq 100); do
    main=$(xdotool search --onlyvisible --pid "$first" 2>/dev/null | head -1 || true)
    [ -n "$main" ] && break
    sleep 0.1
done
[ -n "$main" ] || fail "the first instance shows no window"

# The windows of the first instance other than its main window: its message boxes.
boxes() { xdotool search --onlyvisible --pid "$first" 2>/dev/null | grep -vx "$main" || true; }

# Twenty at a time; each must hand over and end (one that opened a window of its own
# would be stopped by the timeout and counted).
folder=$home/config
refused=0
for ((i = 0; i < starts; i += 20)); do
    pids=()
    for ((j = i; j < i + 20 && j < starts; ++j)); do
        timeout 30 "$program" "$folder" >/dev/null 2>&1 &
        pids+=($!)
    done
    for p in "${pids[@]}"; do wait "$p" || refused=$((refused + 1)); done
done
kill -0 "$first" 2>/dev/null || fail "the first instance ended: $(tail -5 "$home/first.log")"
[ "$refused" -eq 0 ] || fail "$refused of $starts later starts did not hand over"
shown=$(boxes | wc -l)
[ "$shown" -le 1 ] || fail "$shown boxes at once"

# One more may have fitted: fill up with starts naming the folder until one is refused.
full=""
for _ in 1 2 3; do
    "$program" "$folder" >/dev/null 2>"$home/extra.err" &
    extra=$!
    run="$first $extra"
    for _ in $(seq 100); do
        kill -0 "$extra" 2>/dev/null || break
        grep -q "did not take" "$home/extra.err" && break
        sleep 0.1
    done
    if grep -q "did not take" "$home/extra.err"; then
        kill_ours -KILL "$extra" || true
        full=1
    fi
    wait "$extra" 2>/dev/null || true
    run=$first
    [ -n "$full" ] && break
done
[ -n "$full" ] || fail "the queue never filled"

# Full: a file handed over now opens in a window of the start's own, not nowhere.
"$program" "$sample" >/dev/null 2>"$home/full.err" &
own=$!
run="$first $own"
for _ in $(seq 100); do
    xdotool search --onlyvisible --pid "$own" --name "$(basename "$sample")" >/dev/null 2>&1 && break
    kill -0 "$own" 2>/dev/null || break
    sleep 0.1
done
xdotool search --onlyvisible --pid "$own" --name "$(basename "$sample")" >/dev/null 2>&1 ||
    fail "a file handed over to a full queue opened nowhere"
grep -q "did not take the files; opening them here" "$home/full.err" ||
    fail "the refused start did not say so: $(cat "$home/full.err")"
kill -9 "$own"
wait "$own" 2>/dev/null || true
run=$first
# A start naming nothing has nothing to lose: it is taken and ends.
timeout 30 "$program" || fail "a start naming nothing did not end while the queue was full"

# Closing each box lets the messages that waited meanwhile in, with one box for them all.
closed=0
while [ -n "$(boxes)" ]; do
    [ "$closed" -lt 20 ] || fail "still a box after closing $closed"
    for b in $(boxes); do xdotool windowfocus --sync "$b" key Return 2>/dev/null || true; done
    closed=$((closed + 1))
    sleep 0.5
done

timeout 30 "$program" "$sample" || fail "the last start did not hand over"
for _ in $(seq 100); do
    xdotool search --onlyvisible --pid "$first" --name "$(basename "$sample")" >/dev/null 2>&1 && break
    sleep 0.1
done
xdotool search --onlyvisible --pid "$first" --name "$(basename "$sample")" >/dev/null 2>&1 ||
    fail "the file handed over last did not open"
kill -0 "$first" 2>/dev/null || fail "the first instance ended"
echo "ok: $starts starts, $closed boxes closed, the first instance still answers"
