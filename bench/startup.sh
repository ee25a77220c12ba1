#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# bench/startup.sh [build dir] [runs] [baseline build dir]
# Time from exec to the window mapped and idle, the processor time used by
# the mapping, and the memory then, of the bare window, DURovoz's first
# start and DURovoz with a store, with an empty catalogue and with 1000
# applications (bench/startup_common.sh), and a baseline build's DURovoz
# in the same rounds when given. Prints medians and their ratios to the
# bare window (targets with a store: mapped 1.05, memory 1.1) and of 1000
# applications to the empty catalogue (target: mapped 1.1).
# A store holding 500 directories' memories and 100 recent files runs beside
# (target over the empty catalogue: 1.02).
# Needs the targets durovoz, bench_bare_window, bench_seed_applications, bench_seed_memory and
# bench_map_watch (durovoz alone in the baseline).
set -euo pipefail
default_runs=15
. "$(dirname "$0")/startup_common.sh"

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
    bare) measure "$(config_for bare)" "$build/bench/bench_bare_window" ;;
    *) measure "$(config_for "$1")" "$(build_for "$1")/src/durovoz" ;;
    esac
}

run_rounds
print_medians "mapped ms" "CPU ms" "idle ms" "RSS KiB"
print_ratios mapped CPU idle memory
echo "targets: DURovoz, store, empty catalogue / bare window: mapped <= 1.05, memory <= 1.1;" \
    "1000 applications / empty: mapped <= 1.1"
