#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# bench/startup.sh [build dir] [runs]
# Time from exec to the window mapped and idle, and the memory then, of a
# bare Qt window of the same shape (bench/bare_window.cpp), DURovoz with no
# custom applications, and DURovoz with 1000 custom applications whose icons
# are 500 distinct .png and 500 distinct .ico files, run in turn (the order
# rotating each round) in one Xvfb session. Prints medians and the ratios
# 1000 entries / empty (target 1.1) and empty / bare window (targets: mapped
# 1.05, memory 1.1).
# Needs the targets durovoz, bench_bare_window and bench_seed_applications.
set -euo pipefail
build=$(realpath "${1:-build}")
bench=$(cd "$(dirname "$0")" && pwd)
runs=${2:-15}
# Runs this script again inside its own Xvfb, window manager and session bus.
. "$(dirname "$0")/in_x.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config
cd "$work"

# The 1000 applications' pictures and store, made once; each run starts
# from a copy of that store, as DURovoz may write to its own.
mkdir -p "$work/pictures"
"$build/bench/bench_seed_applications" "$work/seeded/durovoz/settings.sqlite" "$work/pictures" 1000

mkfifo "$work/mapped"
now_us() { echo $(($(date +%s%N) / 1000)); }
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null || echo 0; }

# ms <microseconds>: in milliseconds to the microsecond (one millisecond is
# 1.5 % of a start)
ms() { printf '%d.%03d' $(($1 / 1000)) $(($1 % 1000)); }

# measure <config dir> <program>: prints "mapped_ms cpu_ms idle_ms rss_kib"
measure() {
    local pid mapped cpu start idle last ticks stable watch
    # bench_map_watch starts the program and writes "<pid> <µs to mapped>
    # <processor µs used by then>" to the FIFO once the window manager maps
    # its window; reading the FIFO waits without using the processor.
    XDG_CONFIG_HOME=$1 "$build/bench/bench_map_watch" "$work/mapped" "$2" >/dev/null 2>&1 &
    watch=$!
    read -r pid mapped cpu <"$work/mapped"
    [ "$mapped" -ge 0 ] || { echo "$2 ended before its window showed" >&2; exit 1; }
    start=$(now_us)
    # Idle: no CPU time used, by any of its threads, over three 20 ms samples in a row.
    last=$(cpu_ticks "$pid")
    stable=0
    idle=$start
    while [ $stable -lt 3 ]; do
        sleep 0.02
        ticks=$(cpu_ticks "$pid")
        if [ "$ticks" = "$last" ]; then
            stable=$((stable + 1))
        else
            stable=0
            idle=$(now_us)
        fi
        last=$ticks
    done
    rss=$(awk '/VmRSS/ {print $2}' "/proc/$pid/status")
    kill "$pid"
    wait "$watch" 2>/dev/null || true
    echo "$(ms "$mapped") $(ms "$cpu") $(((mapped + idle - start) / 1000)) $rss"
}

run_one() {
    case $1 in
    bare) measure "$work/config-bare" "$build/bench/bench_bare_window" ;;
    empty)
        rm -rf "$work/config-empty"
        mkdir -p "$work/config-empty"
        measure "$work/config-empty" "$build/src/durovoz"
        ;;
    apps1000)
        rm -rf "$work/config-1000"
        cp -a "$work/seeded" "$work/config-1000"
        measure "$work/config-1000" "$build/src/durovoz"
        ;;
    esac
}

. "$bench/rounds.sh"
print_medians "mapped ms" "CPU ms" "idle ms" "RSS KiB"
echo "1000 applications / empty: mapped $(ratio "$(col apps1000 1)" "$(col empty 1)")" \
    "($(round_ratio apps1000 empty 1))  CPU $(ratio "$(col apps1000 2)" "$(col empty 2)")" \
    "($(round_ratio apps1000 empty 2))  idle $(ratio "$(col apps1000 3)" "$(col empty 3)")" \
    "($(round_ratio apps1000 empty 3))  memory $(ratio "$(col apps1000 4)" "$(col empty 4)")" \
    " (target: mapped <= 1.1)"
echo "empty / bare window:       mapped $(ratio "$(col empty 1)" "$(col bare 1)")" \
    "($(round_ratio empty bare 1))  CPU $(ratio "$(col empty 2)" "$(col bare 2)")" \
    "($(round_ratio empty bare 2))  idle $(ratio "$(col empty 3)" "$(col bare 3)")" \
    "($(round_ratio empty bare 3))  memory $(ratio "$(col empty 4)" "$(col bare 4)")" \
    " (targets: mapped <= 1.05, memory <= 1.1)"
