# SPDX-License-Identifier: MIT
# Sourced by bench/startup.sh and bench/startup_first_frame.sh: runs the
# bare window, DURovoz with an empty catalogue and with 1000 applications in
# turn, the order rotating each round, and prints their medians. The caller
# defines run_one <kind>, which prints one line of three figures, and sets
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
# The three of a round ran under the same load: their ratios, round by round.
# Columns of a round: bare 1-3, empty 4-6, 1000 applications 7-9.
paste -d' ' "$work/bare" "$work/empty" "$work/apps1000" >"$work/rounds"
round_ratio() { awk -v a="$1" -v b="$2" '{printf "%.4f\n", $a / $b}' "$work/rounds" | median; }
col() { cut -d' ' -f"$2" "$work/$1" | median; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }

# print_medians <heading of column 1> <of column 2> <of column 3>
print_medians() {
    local kind label
    printf '%-28s %10s %10s %10s\n' "median of $runs runs" "$1" "$2" "$3"
    for kind in "${kinds[@]}"; do
        case $kind in
        bare) label="bare window" ;;
        empty) label="DURovoz, empty catalogue" ;;
        apps1000) label="DURovoz, 1000 applications" ;;
        esac
        printf '%-28s %10s %10s %10s\n' "$label" "$(col "$kind" 1)" "$(col "$kind" 2)" "$(col "$kind" 3)"
    done
    echo "ratios of the medians, and in brackets the median of the rounds' ratios:"
}
