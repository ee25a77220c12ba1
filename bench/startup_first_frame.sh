#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# bench/startup_first_frame.sh [build dir] [runs] [baseline build dir]
# From exec to the first frame of the window: the wall-clock time, the CPU
# time of all threads and the resident memory then, of the starts of
# bench/startup.sh (bench/startup_common.sh), each ended at its first frame
# (bench_bare_window --first-frame, bench_first_frame). The programs tell
# the moment themselves, so nothing polls the display while they start.
# Prints medians and their ratios to the bare window (targets with a store:
# time 1.05, memory 1.1) and of 1000 applications to the empty catalogue
# (target: time 1.1).
# Needs the targets bench_first_frame, bench_bare_window and
# bench_seed_applications (bench_first_frame in the baseline).
set -euo pipefail
default_runs=21
. "$(dirname "$0")/startup_common.sh"

# measure <config dir> <program> [arguments]: prints "wall_ms cpu_ms rss_kib"
measure() {
    local start report
    start=$(date +%s%N)
    report=$(XDG_CONFIG_HOME=$1 "${@:2}" 2>/dev/null)
    awk -v start="$start" '{printf "%.2f %.2f %d\n", ($1 - start) / 1e6, $2 / 1e3, $3}' <<<"$report"
}

run_one() {
    case $1 in
    bare) measure "$(config_for bare)" "$build/bench/bench_bare_window" --first-frame ;;
    *) measure "$(config_for "$1")" "$(build_for "$1")/bench/bench_first_frame" ;;
    esac
}

run_rounds
print_medians "wall ms" "CPU ms" "RSS KiB"
print_ratios wall CPU memory
echo "targets: DURovoz, store, empty catalogue / bare window: time <= 1.05, memory <= 1.1;" \
    "1000 applications / empty: time <= 1.1"
