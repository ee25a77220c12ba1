# SPDX-License-Identifier: MIT
# Sourced by bench/startup.sh and bench/startup_first_frame.sh: runs the
# bare window, DURovoz with an empty catalogue and with 1000 applications in
# turn, the order rotating each round, and prints their medians. The caller
# defines run_one <kind>, which prints one line of figures, and sets
# $work and $runs.

median() { sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }

kinds=(bare empty apps1000)
for kind in "${kinds[@]}"; do : >"$work/$kind"; done
for round in $(seq "$runs"); do
    for i in 0 1 2; do
        kind=${kinds[$(((round + i) % 3))]}
        run_one "$kind" >>"$work/$kind"
    done
done
# The three of a round ran under the same load: round_ratio <kind> <kind>
# <column> prints the median, over the rounds, of the first kind's figure
# in that column over the second's.
round_ratio() {
    local width
    width=$(head -n1 "$work/$1" | wc -w)
    paste -d' ' "$work/$1" "$work/$2" |
        awk -v n="$3" -v w="$width" '{printf "%.4f\n", $n / $(w + n)}' | median
}
col() { cut -d' ' -f"$2" "$work/$1" | median; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }

# print_medians <heading of column 1> ...: one heading per figure run_one prints
print_medians() {
    local kind label heading column
    printf '%-28s' "median of $runs runs"
    for heading in "$@"; do printf ' %10s' "$heading"; done
    printf '\n'
    for kind in "${kinds[@]}"; do
        case $kind in
        bare) label="bare window" ;;
        empty) label="DURovoz, empty catalogue" ;;
        apps1000) label="DURovoz, 1000 applications" ;;
        esac
        printf '%-28s' "$label"
        for column in $(seq $#); do printf ' %10s' "$(col "$kind" "$column")"; done
        printf '\n'
    done
    echo "ratios of the medians, and in brackets the median of the rounds' ratios:"
}
