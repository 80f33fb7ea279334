#!/usr/bin/env bash
# Saves of a large hard-linked file (so rewritten in place, with a copy of its old content in
# the state folder) killed with SIGKILL at random moments, COUNT times. After each kill the next
# start offers the old content back exactly when the file is torn (neither its old text nor the
# new one, whole), once, with the old text in the copy; and once that is answered nothing of the
# save is left, neither beside the file nor in the state folder.
# Every fault is counted and told on stderr; the script fails at the end when there was one.
# Usage: save-in-place-kill.sh DRIVER [COUNT]   (TMPDIR chooses where it works)
set -euo pipefail
driver=$1
count=${2:-20}

source "$(dirname "$0")/kill-ours.sh"
home=$(mktemp -d "${TMPDIR:-/tmp}/tarnel-save-in-place-kill-XXXXXX")
run=""
cleanup() {
    [ -n "$run" ] && kill_ours -KILL "$run"
    wait 2>/dev/null
    rm -rf "$home"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
chmod 700 "$home"
mkdir -m 700 "$home/runtime" "$home/config" "$home/state" "$home/work"
export XDG_RUNTIME_DIR=$home/runtime XDG_CONFIG_HOME=$home/config XDG_STATE_HOME=$home/state
work=$home/work

# Two large texts of one size and what a whole save of each writes.
for v in a b; do
    awk -v v="$v" 'BEGIN { for (i = 0; i < 200000; i++) printf "my $%s%d = \"%s\"; # line %d\n", v, i, v, i }' \
        >"$home/source-$v.pl"
    "$driver" "$home/source-$v.pl" "$home/whole-$v.pl" || fail "no whole save of $v"
done
target=$work/t.pl
cp "$home/whole-a.pl" "$target"
ln "$target" "$work/link.pl" # another name: the file is rewritten in place
# Whatever the saves leave, beside the file and in the state folder.
left() { find "$work" "$home/state" -mindepth 1 ! -type d ! -path "$target" ! -path "$work/link.pl"; }

start=$(date +%s%N)
"$driver" "$home/source-b.pl" "$target"
took=$((($(date +%s%N) - start) / 1000))
cat "$home/whole-a.pl" >"$target"
[ -z "$(left)" ] || fail "a whole save left $(left)"

killed=0 intact=0 torn=0 offered=0 left_after=0 faults=0
fault() {
    echo "kill $i: $*" >&2
    faults=$((faults + 1))
}
old=a
for i in $(seq "$count"); do
    new=$([ "$old" = a ] && echo b || echo a)
    "$driver" "$home/source-$new.pl" "$target" &
    run=$!
    sleep "$(awk -v t="$took" -v r="$RANDOM" 'BEGIN { printf "%.6f", t * 1.2 * r / 32768 / 1e6 }')"
    kill_ours -KILL "$run" && killed=$((killed + 1))
    wait "$run" 2>/dev/null || true
    run=""
    [ "$(stat -c %h "$target")" -eq 2 ] || fail "kill $i: the file lost its other name"
    if cmp -s "$target" "$home/whole-$old.pl"; then
        state=old
    elif cmp -s "$target" "$home/whole-$new.pl"; then
        state=new
    else
        state=torn
    fi
    offers=$("$driver" --start)
    n=$(printf '%s' "$offers" | grep -c '^offered ' || true)
    if [ "$state" = torn ]; then
        torn=$((torn + 1))
        if [ "$n" -ne 1 ]; then
            fault "a torn file offered $n times: $offers"
        else
            offered=$((offered + 1))
            copy=${offers#*$'\t'}
            [ "${offers%%$'\t'*}" = "offered $target" ] || fault "offered $offers"
            cmp -s "$copy" "$home/whole-$old.pl" || fault "the copy is not the old text"
            [ "$("$driver" --start)" = "$offers" ] || fault "not offered again before an answer"
            "$driver" --answer "$copy"
        fi
        cat "$home/whole-$old.pl" >"$target" # restored, as the user would
    else
        intact=$((intact + 1))
        [ "$n" -eq 0 ] || fault "a whole file ($state text) offered: $offers"
        [ "$state" = new ] && old=$new
    fi
    if [ -n "$(left)" ]; then
        left_after=$((left_after + 1))
        fault "($state) the next start left $(left | tr '\n' ' ')"
        left | xargs -r rm -rf
    fi
done
echo "kills: $count, during the save: $killed, file intact: $intact, torn: $torn," \
    "offered back: $offered, left after the next start: $left_after"
[ "$faults" -eq 0 ] || fail "$faults faults"
