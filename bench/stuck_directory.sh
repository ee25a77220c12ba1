#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# bench/stuck_directory.sh [build dir] [runs] [delay seconds]
# A directory that does not answer, as the user meets it: every call on it
# waits <delay> seconds (20), served by tests/e2e/helpers/stuck_fs. In
# rounds, each a start with the saved working directory inside it and one
# with an ordinary saved directory on the same mount (the order rotating),
# prints the medians of the time from exec to the window mapped
# (bench_map_watch) and their ratio, of the time from a menu key to its
# pop-up mapped, and of the time from the close key to the program's end,
# each with the number of calls the file system held at that moment; then,
# in one start, the calls held and the program's threads blocked after ten
# visits to the directory by Ctrl+L, alternating with an ordinary one, and
# how long each visit kept the window from opening its menu.
# Needs the targets durovoz, bench_map_watch and e2e_stuck_fs, fuse3 and
# /dev/fuse (root, or fusermount3 for a user).
set -euo pipefail
build=$(realpath "${1:-build}")
runs=${2:-5}
delay=${3:-20}
stuck_fs=$build/tests/e2e/e2e_stuck_fs
map_watch=$build/bench/bench_map_watch
for needed in "$build/src/durovoz" "$map_watch" "$stuck_fs"; do
    [ -x "$needed" ] || { echo "missing $needed: build durovoz bench_map_watch e2e_stuck_fs" >&2; exit 1; }
done
(exec 9<>/dev/fuse) 2>/dev/null || { echo "/dev/fuse cannot be opened here" >&2; exit 1; }

. "$(dirname "$0")/in_x.sh"
export QT_QPA_PLATFORM=xcb

work=$(mktemp -d)
mnt=$work/mnt
control=$work/control
pid=""
cleanup() {
    touch "$control/release" 2>/dev/null || true
    [ -z "$pid" ] || kill -9 "$pid" 2>/dev/null || true
    for _ in $(seq 100); do
        mountpoint -q "$mnt" || break
        fusermount3 -u "$mnt" 2>/dev/null && break
        sleep 0.1
    done
    if mountpoint -q "$mnt"; then fusermount3 -u -z "$mnt" 2>/dev/null || true; fi
    [ -z "${fs:-}" ] || wait "$fs" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
export HOME=$work/home
mkdir -p "$HOME" "$work/backing/answering" "$work/backing/stuck/visited" "$mnt" "$control"
echo 1 >"$work/backing/answering/answering.deg"
# A directory of its own for each stuck start, so that no start finds
# what an earlier one looked up still in the kernel's cache.
for round in $(seq "$runs"); do mkdir -p "$work/backing/stuck/start-$round"; done
"$stuck_fs" --backing "$work/backing" --held stuck --status "$control/held" --control "$control" \
    --delay "$delay" "$mnt" 2>"$work/stuck_fs.log" &
fs=$!
for _ in $(seq 100); do mountpoint -q "$mnt" && break; sleep 0.1; done
mountpoint -q "$mnt" || { echo "the stuck file system did not mount" >&2; exit 1; }
mkfifo "$work/mapped"
cd "$work/home"

now_us() { echo $(($(date +%s%N) / 1000)); }
ms() { printf '%d.%03d' $(($1 / 1000)) $(($1 % 1000)); }
held() { cat "$control/held" 2>/dev/null || echo 0; }
blocked_threads() {
    local task count=0
    for task in /proc/"$1"/task/*; do
        grep -q -E 'fuse|d_alloc_parallel|d_wait_lookup' "$task/stack" 2>/dev/null && count=$((count + 1))
    done
    echo "$count"
}
# The limit past which a wait is given up and its figure given as the
# limit: a window frozen for longer than this has failed whatever the figure.
limit=$((delay * 3 + 30))
limit_us=$((limit * 1000000))
# until_limit <command...>: runs the command every 10 ms until it succeeds
# or the limit has gone by.
until_limit() {
    local deadline=$((SECONDS + limit))
    until "$@"; do
        [ $SECONDS -lt $deadline ] || return 1
        sleep 0.01
    done
}

# config_with <directory>: a configuration folder whose store has that
# working directory saved.
config_with() {
    local config
    config=$(mktemp -d "$work/config.XXXXXX")
    mkdir -p "$config/durovoz"
    sqlite3 "$config/durovoz/settings.sqlite" "CREATE TABLE settings (app TEXT NOT NULL COLLATE NOCASE, section TEXT NOT NULL COLLATE NOCASE, key TEXT NOT NULL COLLATE NOCASE, value TEXT NOT NULL, UNIQUE (app, section, key));
        INSERT INTO settings VALUES ('DURovoz', 'DUROVOZ', 'WorkingDir', '$1');"
    chmod 600 "$config/durovoz/settings.sqlite"
    echo "$config"
}

# start <directory>: starts DURovoz with it saved; sets pid, window and
# mapped (microseconds from exec to the window mapped; -1, the program
# ended, when it does not map within the limit).
start() {
    local cpu
    XDG_CONFIG_HOME=$(config_with "$1") "$map_watch" "$work/mapped" "$build/src/durovoz" \
        >/dev/null 2>&1 &
    watch=$!
    # The FIFO is held open here, so that a start that never maps can be
    # given up without its writer ever coming.
    exec 8<>"$work/mapped"
    if ! read -r -t "$limit" pid mapped cpu <&8; then
        exec 8<&-
        # The watcher too: it would wait for a reader of its report forever.
        for child in $(ps -o pid= --ppid "$watch"); do kill -9 "$child" 2>/dev/null || true; done
        kill "$watch" 2>/dev/null || true
        wait "$watch" 2>/dev/null || true
        pid=""
        mapped=-1
        return 0
    fi
    exec 8<&-
    [ "$mapped" -ge 0 ] || { echo "DURovoz ended before its window showed" >&2; exit 1; }
    window=""
    for _ in $(seq 600); do
        window=$(xdotool search --all --onlyvisible --pid "$pid" --name '^TAV menu$' 2>/dev/null |
            head -n1) && [ -n "$window" ] && break
        sleep 0.01
    done
}
windows() { xdotool search --all --onlyvisible --pid "$pid" 2>/dev/null | wc -l; }

# menu_us: microseconds from Alt+H to the Help menu's pop-up mapped (the
# limit if it never maps), then the menu closed.
menu_us() {
    local before start elapsed
    xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
    before=$(windows)
    more_windows() { [ "$(windows)" -gt "$before" ]; }
    as_before() { [ "$(windows)" -le "$before" ]; }
    start=$(now_us)
    xdotool key --clearmodifiers alt+h
    until_limit more_windows || true
    elapsed=$(($(now_us) - start))
    echo $((elapsed < limit_us ? elapsed : limit_us))
    xdotool key Escape
    until_limit as_before || true
}

# close_us: microseconds from Alt+F4 to the program's end: its main thread's
# (the process gone, or a zombie whose thread held in a FUSE call waits for
# the call's answer, which no kill can shorten); the limit, then the
# process killed, if it does not end.
close_us() {
    local start elapsed
    xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
    start=$(now_us)
    xdotool key --clearmodifiers alt+F4
    ended() {
        ! kill -0 "$pid" 2>/dev/null || [ "$(cut -d ' ' -f 3 "/proc/$pid/stat" 2>/dev/null)" = Z ]
    }
    until_limit ended || true
    elapsed=$(($(now_us) - start))
    echo $((elapsed < limit_us ? elapsed : limit_us))
    kill -9 "$pid" 2>/dev/null || true
    pid=""
}

# drained: waits for the calls a killed start left held to end by
# themselves (a release would let every later call through too).
drained() {
    nothing_held() { [ "$(held)" = 0 ]; }
    until_limit nothing_held || true
}

# one <kind> <directory>: "mapped_us menu_us held_at_menu close_us held_at_close"
one() {
    local menu held_menu close held_close
    drained
    start "$2"
    if [ "$mapped" -lt 0 ]; then
        # Unusable for the whole limit: counted as the limit throughout.
        echo "$1: the window did not map within $limit s" >&2
        echo "$limit_us $limit_us $(held) $limit_us $(held)" >>"$work/$1"
        return 0
    fi
    menu=$(menu_us)
    held_menu=$(held)
    held_close=$(held)
    close=$(close_us)
    echo "$mapped $menu $held_menu $close $held_close" >>"$work/$1"
}

: >"$work/stuck"
: >"$work/ordinary"
for round in $(seq "$runs"); do
    if [ $((round % 2)) = 1 ]; then
        one stuck "$mnt/stuck/start-$round"
        one ordinary "$mnt/answering"
    else
        one ordinary "$mnt/answering"
        one stuck "$mnt/stuck/start-$round"
    fi
    echo "round $round of $runs done" >&2
done

median() { sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }
col() { cut -d' ' -f"$2" "$work/$1" | median; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }
echo "directory not answering for $delay s; median of $runs starts (ms; held: calls held then)"
printf '%-28s %12s %12s %8s %12s %8s\n' "saved directory" "mapped" "menu" "held" "close" "held"
for kind in ordinary stuck; do
    printf '%-28s %12s %12s %8s %12s %8s\n' "$kind" "$(ms "$(col $kind 1)")" "$(ms "$(col $kind 2)")" \
        "$(col $kind 3)" "$(ms "$(col $kind 4)")" "$(col $kind 5)"
done
echo "stuck / ordinary: mapped $(ratio "$(col stuck 1)" "$(col ordinary 1)")," \
    "menu $(ratio "$(col stuck 2)" "$(col ordinary 2)"), close $(ratio "$(col stuck 4)" "$(col ordinary 4)")"

# Ten visits by Ctrl+L, each followed by the ordinary directory; after each
# the time until the Help menu opens.
drained
start "$mnt/answering"
visit_times=""
most_held=0
most_blocked=0
go() {
    xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
    xdotool key --clearmodifiers ctrl+l
    xdotool key ctrl+a
    xdotool type --delay 5 "$1"
    xdotool key Return
}
for visit in $(seq 10); do
    go "$mnt/stuck/visited"
    menu=$(menu_us)
    visit_times+=" $(ms "$menu")"
    # Counted after each visit too: with a short delay the first visits'
    # calls may have ended before the tenth.
    now_held=$(held)
    now_blocked=$(blocked_threads "$pid")
    [ "$now_held" -le "$most_held" ] || most_held=$now_held
    [ "$now_blocked" -le "$most_blocked" ] || most_blocked=$now_blocked
    if [ "$menu" -ge "$limit_us" ]; then
        echo "visit $visit: the window did not answer within $limit s; no more visits" >&2
        break
    fi
    go "$mnt/answering"
    menu_us >/dev/null
done
echo "after $visit visits: $(held) call(s) held, $(blocked_threads "$pid") thread(s) of DURovoz blocked in the file system;" \
    "at most $most_held held and $most_blocked blocked after a visit"
echo "menu after each visit (ms):$visit_times"
close_us >/dev/null
