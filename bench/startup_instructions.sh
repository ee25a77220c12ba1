#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# bench/startup_instructions.sh [build dir] [runs] [baseline build dir]
# Instructions from exec to the first frame of the window, counted by
# callgrind over every thread, of the starts of bench/startup.sh
# (bench/startup_common.sh), each ended at its first frame
# (bench_bare_window --first-frame, bench_first_frame). Unlike wall-clock
# times these do not move with the machine's load. Prints medians and
# their ratios to the bare window and of 1000 applications to the empty
# catalogue. With BENCH_KEEP=<dir> the callgrind files are kept there for
# callgrind_annotate.
# Needs valgrind and the targets bench_first_frame, bench_bare_window and
# bench_seed_applications (bench_first_frame in the baseline).
set -euo pipefail
default_runs=3
. "$(dirname "$0")/startup_common.sh"

# count <config dir> <program> [arguments]: prints the instructions of one start
count() {
    local out=$work/callgrind.$kind.$round
    XDG_CONFIG_HOME=$1 valgrind --tool=callgrind --callgrind-out-file="$out" "${@:2}" \
        >/dev/null 2>"$out.log" || { cat "$out.log" >&2; exit 1; }
    [ -z "${BENCH_KEEP:-}" ] || { mkdir -p "$BENCH_KEEP"; cp "$out" "$BENCH_KEEP/"; }
    awk '/^summary:/ {print $2}' "$out"
}

run_one() {
    kind=$1
    case $1 in
    bare) count "$(config_for bare)" "$build/bench/bench_bare_window" --first-frame ;;
    *) count "$(config_for "$1")" "$(build_for "$1")/bench/bench_first_frame" ;;
    esac
}

run_rounds
print_medians "instructions"
print_ratios instructions
