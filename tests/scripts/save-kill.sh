#!/usr/bin/env bash
# Saves of a large file killed with SIGKILL at random moments, COUNT times, half of them of a
# new file. After each kill the next start (the driver's, every other time) or the next save
# into that folder leaves no temporary file of the save beside the target, and the target is
# whole: the old text or the new one (or, for a new file, missing). Then the real program's
# start removes what a save killed just before its rename left, but not the file of a save
# still running (another process holds its lock), which goes at the next save into the folder
# once that process is gone.
# Usage: save-kill.sh DRIVER PROGRAM [COUNT]
set -euo pipefail
driver=$1
program=$2
count=${3:-30}

script_name=save-kill
source "$(dirname "$0")/display-home.sh"
work=$home/work
mkdir -m 700 "$work"

# Two large texts of one size and what a whole save of each writes.
for v in a b; do
    awk -v v="$v" 'BEGIN { for (i = 0; i < 400000; i++) printf "my $%s%d = \"%s\"; # line %d\n", v, i, v, i }' \
        >"$home/source-$v.pl"
    "$driver" "$home/source-$v.pl" "$home/whole-$v.pl" || fail "no whole save of $v"
done
target=$work/t.pl
# Beside the file, and the notes of saves in the state folder (those go at a start).
strays() { find "$work" -name '.tarnel-save-*' | wc -l; }
notes() { find "$home/state" -name '.tarnel-save-*' | wc -l; }

# How long a save takes: the kills fall anywhere in it, and a little after.
start=$(date +%s%N)
"$driver" "$home/source-a.pl" "$target"
took=$((($(date +%s%N) - start) / 1000))

hits=0 hits_new=0 killed=0
for i in $(seq "$count"); do
    v=$([ $((i % 4)) -lt 2 ] && echo a || echo b)
    [ $((i % 2)) -eq 0 ] && rm -f "$target"
    had=$([ -e "$target" ] && echo yes || echo no)
    "$driver" "$home/source-$v.pl" "$target" &
    run=$!
    sleep "$(awk -v t="$took" -v r="$RANDOM" 'BEGIN { printf "%.6f", t * 1.2 * r / 32768 / 1e6 }')"
    kill_ours -KILL "$run" && killed=$((killed + 1))
    wait "$run" 2>/dev/null || true
    run=""
    if [ "$(strays)" -gt 0 ]; then
        hits=$((hits + 1))
        [ "$had" = no ] && hits_new=$((hits_new + 1))
    fi
    if [ $((i % 3)) -eq 0 ]; then
        "$driver" "$home/source-a.pl" "$work/other.pl" # the next save into that folder
    else
        "$driver" --start
        [ "$(notes)" -eq 0 ] || fail "kill $i: the start left $(find "$home/state" -type f)"
    fi
    [ "$(strays)" -eq 0 ] || fail "kill $i: left $(find "$work" -name '.tarnel-save-*')"
    if [ -e "$target" ]; then
        cmp -s "$target" "$home/whole-a.pl" || cmp -s "$target" "$home/whole-b.pl" ||
            fail "kill $i: the file is neither the old text nor the new, whole"
    else
        [ "$had" = no ] || fail "kill $i: the file is gone"
    fi
done
echo "kills: $count (half of new files), during the save: $killed," \
    "leaving a temporary file until the next start: $hits ($hits_new of new files)"

# The real program's start. This shell holds the lock of the last file: a save running.
"$driver" --start
cp "$home/whole-a.pl" "$target"
TARNEL_DIE_BEFORE_RENAME=1 "$driver" "$home/source-b.pl" "$target" && fail "the save did not end"
cp "$home/whole-a.pl" "$work/.tarnel-save-running0.tmp"
exec {held}<"$work/.tarnel-save-running0.tmp"
flock -x "$held"
[ "$(strays)" -eq 2 ] || fail "expected a killed save's file and a running one's"
[ "$(notes)" -eq 1 ] || fail "the save left no note"
"$program" --nologo >"$home/program.log" 2>&1 {held}<&- &
run=$!
for _ in $(seq 100); do [ "$(strays)" -le 1 ] && [ "$(notes)" -eq 0 ] && break; sleep 0.1; done
[ "$(find "$work" -name '.tarnel-save-*')" = "$work/.tarnel-save-running0.tmp" ] ||
    fail "the program's start left $(find "$work" -name '.tarnel-save-*')"
cmp -s "$target" "$home/whole-a.pl" || fail "the file changed"
exec {held}<&- # that save ends
"$driver" "$home/source-a.pl" "$work/other.pl"
[ "$(strays)" -eq 0 ] || fail "the ended save's file stayed after the next save there"
[ "$(notes)" -eq 0 ] || fail "a note stayed"
echo "ok: no temporary file outlived the next start"
