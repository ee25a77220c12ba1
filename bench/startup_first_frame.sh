#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# bench/startup_first_frame.sh [build dir] [runs]
# From exec to the first frame of the window: the wall-clock time, the CPU
# time of all threads and the resident memory then, of the bare window of
# DURovoz's shape, DURovoz with no custom applications and DURovoz with
# 1000 (as in bench/startup.sh), each ended at its first frame
# (bench_bare_window --first-frame, bench_first_frame), run in turn (the
# order rotating each round) in one Xvfb session. The programs tell the
# moment themselves, so nothing polls the display while they start. Prints
# medians and the ratios empty / bare window (targets: time 1.05, memory
# 1.1) and 1000 applications / empty (target 1.1).
# Needs the targets bench_first_frame, bench_bare_window and bench_seed_applications.
set -euo pipefail
build=$(realpath "${1:-build}")
bench=$(cd "$(dirname "$0")" && pwd)
runs=${2:-21}
# Runs this script again inside its own Xvfb, window manager and session bus.
. "$(dirname "$0")/in_x.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config
cd "$work"
mkdir -p "$work/pictures"
"$build/bench/bench_seed_applications" "$work/seeded/durovoz/settings.sqlite" "$work/pictures" 1000

# measure <config dir> <program> [arguments]: prints "wall_ms cpu_ms rss_kib"
measure() {
    local start report
    start=$(date +%s%N)
    report=$(XDG_CONFIG_HOME=$1 "${@:2}" 2>/dev/null)
    awk -v start="$start" '{printf "%.2f %.2f %d\n", ($1 - start) / 1e6, $2 / 1e3, $3}' <<<"$report"
}

run_one() {
    case $1 in
    bare) measure "$work/config-bare" "$build/bench/bench_bare_window" --first-frame ;;
    empty)
        rm -rf "$work/config-empty"
        mkdir -p "$work/config-empty"
        measure "$work/config-empty" "$build/bench/bench_first_frame"
        ;;
    apps1000)
        rm -rf "$work/config-1000"
        cp -a "$work/seeded" "$work/config-1000"
        measure "$work/config-1000" "$build/bench/bench_first_frame"
        ;;
    esac
}

. "$bench/rounds.sh"
print_medians "wall ms" "CPU ms" "RSS KiB"
echo "empty / bare window:       wall $(ratio "$(col empty 1)" "$(col bare 1)") ($(round_ratio empty bare 1))" \
    " CPU $(ratio "$(col empty 2)" "$(col bare 2)") ($(round_ratio empty bare 2))" \
    " memory $(ratio "$(col empty 3)" "$(col bare 3)")  (targets: time <= 1.05, memory <= 1.1)"
echo "1000 applications / empty: wall $(ratio "$(col apps1000 1)" "$(col empty 1)") ($(round_ratio apps1000 empty 1))" \
    " CPU $(ratio "$(col apps1000 2)" "$(col empty 2)") ($(round_ratio apps1000 empty 2))" \
    " memory $(ratio "$(col apps1000 3)" "$(col empty 3)")  (target: time <= 1.1)"
