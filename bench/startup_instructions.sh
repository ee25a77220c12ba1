#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# bench/startup_instructions.sh [build dir] [runs]
# Instructions from exec to the first frame of the window, counted by
# callgrind over every thread: the bare Qt window, DURovoz with no custom
# applications and DURovoz with 1000 (as in bench/startup.sh), each ended
# at its first frame (bench_bare_window --first-frame, bench_first_frame).
# Unlike wall-clock times these do not move with the machine's load. Prints
# medians and the ratios empty / bare window and 1000 applications / empty.
# With BENCH_KEEP=<dir> the callgrind files are kept there for callgrind_annotate.
# Needs valgrind and the targets bench_first_frame, bench_bare_window and
# bench_seed_applications.
set -euo pipefail
build=$(realpath "${1:-build}")
runs=${2:-3}
# Runs this script again inside its own Xvfb, window manager and session bus.
. "$(dirname "$0")/in_x.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config
cd "$work"
mkdir -p "$work/pictures"
"$build/bench/bench_seed_applications" "$work/seeded/durovoz/settings.sqlite" "$work/pictures" 1000

# count <kind> <run> <config dir> <program> [arguments]: prints the instructions
count() {
    local out=$work/callgrind.$1.$2
    XDG_CONFIG_HOME=$3 valgrind --tool=callgrind --callgrind-out-file="$out" "${@:4}" \
        >/dev/null 2>"$out.log" || { cat "$out.log" >&2; exit 1; }
    [ -z "${BENCH_KEEP:-}" ] || { mkdir -p "$BENCH_KEEP"; cp "$out" "$BENCH_KEEP/"; }
    awk '/^summary:/ {print $2}' "$out"
}

kinds=(bare empty apps1000)
for kind in "${kinds[@]}"; do : >"$work/$kind"; done
for run in $(seq "$runs"); do
    count bare "$run" "$work/config-bare" "$build/bench/bench_bare_window" --first-frame >>"$work/bare"
    rm -rf "$work/config-empty"
    mkdir -p "$work/config-empty"
    count empty "$run" "$work/config-empty" "$build/bench/bench_first_frame" >>"$work/empty"
    rm -rf "$work/config-1000"
    cp -a "$work/seeded" "$work/config-1000"
    count apps1000 "$run" "$work/config-1000" "$build/bench/bench_first_frame" >>"$work/apps1000"
done

median() { sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.3f", a / b}'; }
bare=$(median <"$work/bare")
empty=$(median <"$work/empty")
apps=$(median <"$work/apps1000")
printf '%-28s %14s\n' "median of $runs runs" "instructions"
printf '%-28s %14s\n' "bare window" "$bare" "DURovoz, empty catalogue" "$empty" \
    "DURovoz, 1000 applications" "$apps"
echo "empty / bare window: $(ratio "$empty" "$bare")  1000 applications / empty: $(ratio "$apps" "$empty")"
