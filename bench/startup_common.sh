# SPDX-License-Identifier: MIT
# Sourced by the start-up benchmarks (startup.sh, startup_first_frame.sh,
# startup_instructions.sh), which all take
#     [build dir] [runs] [baseline build dir]
# and set $default_runs first. The first time through it starts a private
# Xvfb with openbox and runs the calling script again inside a session bus
# there, then exits with it. Inside, it makes a private home and the stores
# the starts begin with, and offers the kinds of start, run in rounds (the
# order rotating each round) by run_rounds, and their medians and ratios.
#
# Every start after a user's first finds a store, so DURovoz starts with
# one: the store its own first start left ("empty catalogue"), and that
# store with 1000 custom applications whose icons are 500 distinct .png and
# 500 distinct .ico files. A first start, with no store, runs beside them.
# Given a baseline build, its DURovoz runs the same cases in the same rounds
# from the same stores; the bare Qt window of DURovoz's shape
# (bench/bare_window.cpp) is the reference for both.
#
# The caller defines run_one <kind>, which prints one line of figures for
# one start of that kind, using config_for and build_for.

build=$(realpath "${1:-build}")
runs=${2:-$default_runs}
baseline=${3:+$(realpath "$3")}

. "$(dirname "${BASH_SOURCE[0]}")/in_x.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config
mkdir -p "$work/start" "$work/pictures"
cd "$work/start"

# The store a first start leaves at its exit, closed as a user closes the window.
XDG_CONFIG_HOME=$work/stored "$build/src/durovoz" >/dev/null 2>&1 &
first=$!
window=$(timeout 60 xdotool search --sync --onlyvisible --pid "$first" | head -n1) ||
    { echo "DURovoz's window did not show" >&2; exit 1; }
for tick in $(seq 300); do
    kill -0 "$first" 2>/dev/null || break
    # Asked again now and then: the first may go out before the window has the focus.
    [ $((tick % 50)) != 1 ] ||
        xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4 || true
    sleep 0.1
done
wait "$first"
[ -f "$work/stored/durovoz/settings.sqlite" ] || { echo "DURovoz left no store" >&2; exit 1; }
cp -a "$work/stored" "$work/seeded"
"$build/bench/bench_seed_applications" "$work/seeded/durovoz/settings.sqlite" "$work/pictures" 1000
# The store after a user's launches: 500 directories remembered (the start's
# among them) and 100 recent files.
cp -a "$work/stored" "$work/remembered"
"$build/bench/bench_seed_memory" "$work/remembered/durovoz/settings.sqlite" "$work/start"

kinds=(bare first store apps1000 memory)
[ -z "$baseline" ] || kinds+=(base-first base-store base-apps1000)

# config_for <kind>: a fresh configuration folder for one start, as DURovoz
# may write to its own store: empty for the bare window and a first start.
config_for() {
    local config=$work/config-$1
    rm -rf "$config"
    case $1 in
    bare | *first) mkdir -p "$config" ;;
    *store) cp -a "$work/stored" "$config" ;;
    *apps1000) cp -a "$work/seeded" "$config" ;;
    memory) cp -a "$work/remembered" "$config" ;;
    esac
    echo "$config"
}

# build_for <kind>: the build directory whose programs that kind runs.
build_for() {
    case $1 in
    base-*) echo "$baseline" ;;
    *) echo "$build" ;;
    esac
}

label() {
    local name
    case ${1#base-} in
    bare) echo "bare window" && return ;;
    first) name="first start (no store)" ;;
    store) name="store, empty catalogue" ;;
    apps1000) name="store, 1000 applications" ;;
    memory) name="store, 500 directories remembered" ;;
    esac
    case $1 in
    base-*) echo "baseline, $name" ;;
    *) echo "DURovoz, $name" ;;
    esac
}

# run_rounds: $runs rounds of one start of every kind; $round is the round.
run_rounds() {
    local i kind
    for kind in "${kinds[@]}"; do : >"$work/$kind"; done
    for round in $(seq "$runs"); do
        for i in $(seq 0 $((${#kinds[@]} - 1))); do
            kind=${kinds[$(((round + i) % ${#kinds[@]}))]}
            run_one "$kind" >>"$work/$kind"
        done
    done
}

median() { sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }
col() { cut -d' ' -f"$2" "$work/$1" | median; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.3f", a / b}'; }
# The starts of a round ran under the same load: round_ratio <kind> <kind>
# <column> prints the median, over the rounds, of the first kind's figure
# in that column over the second's.
round_ratio() {
    local width
    width=$(head -n1 "$work/$1" | wc -w)
    paste -d' ' "$work/$1" "$work/$2" |
        awk -v n="$3" -v w="$width" '{printf "%.3f\n", $n / $(w + n)}' | median
}

# print_medians <heading> ...: one heading per figure run_one prints.
print_medians() {
    local kind heading column
    printf '%-44s' "median of $runs runs"
    for heading; do printf ' %10s' "$heading"; done
    printf '\n'
    for kind in "${kinds[@]}"; do
        printf '%-44s' "$(label "$kind")"
        for column in $(seq $#); do printf ' %10s' "$(col "$kind" "$column")"; done
        printf '\n'
    done
}

# ratios <kind> <over kind> <heading>...: "heading ratio (round ratio)" for
# each figure: the ratio of the medians, and in brackets the median of the
# rounds' ratios.
ratios() {
    local kind=$1 over=$2 column=0 heading
    shift 2
    for heading; do
        column=$((column + 1))
        printf '  %s %s (%s)' "$heading" "$(ratio "$(col "$kind" "$column")" "$(col "$over" "$column")")" \
            "$(round_ratio "$kind" "$over" "$column")"
    done
}

# print_ratios <heading>...: every DURovoz start over the bare window, then
# 1000 applications over the empty catalogue and, with a baseline, this
# build over the baseline.
print_ratios() {
    local kind
    echo "over the bare window: the ratio of the medians (the median of the rounds' ratios)"
    for kind in "${kinds[@]:1}"; do
        printf '%-44s%s\n' "$(label "$kind")" "$(ratios "$kind" bare "$@")"
    done
    printf '%-44s%s\n' "DURovoz, 1000 applications / empty" "$(ratios apps1000 store "$@")"
    printf '%-44s%s\n' "DURovoz, 500 remembered / empty" "$(ratios memory store "$@")"
    [ -n "$baseline" ] || return 0
    printf '%-44s%s\n' "baseline, 1000 applications / empty" "$(ratios base-apps1000 base-store "$@")"
    echo "this build over the baseline:"
    for kind in first store apps1000; do
        printf '%-44s%s\n' "$(label "$kind")" "$(ratios "$kind" "base-$kind" "$@")"
    done
}
