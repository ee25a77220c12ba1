#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# bench/startup.sh [build dir] [runs]
# Time from exec to the window mapped and idle, and the memory then, of
# DURovoz against a bare Qt window with a menu bar and an icon list, run
# alternately in one Xvfb session. Prints medians and their ratios.
set -euo pipefail
build=$(realpath "${1:-build}")
runs=${2:-15}
if [ -z "${BENCH_IN_X:-}" ]; then
    export BENCH_IN_X=1
    display=120
    while [ -e "/tmp/.X11-unix/X$display" ]; do display=$((display + 1)); done
    Xvfb ":$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    trap 'kill $xvfb 2>/dev/null' EXIT
    export DISPLAY=":$display"
    for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
    openbox >/dev/null 2>&1 &
    sleep 1
    dbus-run-session -- "$0" "$@"
    exit
fi

work=$(mktemp -d)
export HOME=$work XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
mkdir -p "$XDG_CONFIG_HOME"
cd "$work"

now_us() { echo $(($(date +%s%N) / 1000)); }
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null || echo 0; }

# measure <program> <title>: prints "mapped_ms idle_ms rss_kib"
measure() {
    local start pid mapped idle last now ticks stable
    start=$(now_us)
    "$1" >/dev/null 2>&1 &
    pid=$!
    until xdotool search --onlyvisible --pid "$pid" --name "$2" >/dev/null 2>&1; do :; done
    mapped=$(now_us)
    # Idle: no CPU time used over three 20 ms samples in a row.
    last=$(cpu_ticks "$pid")
    stable=0
    idle=$mapped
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
    wait "$pid" 2>/dev/null || true
    echo "$(((mapped - start) / 1000)) $(((idle - start) / 1000)) $rss"
}

median() { sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }

: >"$work/durovoz" ; : >"$work/bare"
for _ in $(seq "$runs"); do
    rm -rf "$XDG_CONFIG_HOME/durovoz"
    measure "$build/src/durovoz" '^TAV menu$' >>"$work/durovoz"
    measure "$build/bench/bench_bare_window" '^Bare window$' >>"$work/bare"
done

printf '%-22s %10s %10s %10s\n' "" "mapped ms" "idle ms" "RSS KiB"
for which in durovoz bare; do
    printf '%-22s %10s %10s %10s\n' "$which (median of $runs)" \
        "$(cut -d' ' -f1 "$work/$which" | median)" "$(cut -d' ' -f2 "$work/$which" | median)" \
        "$(cut -d' ' -f3 "$work/$which" | median)"
done
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }
col() { cut -d' ' -f"$2" "$work/$1" | median; }
echo "ratio mapped: $(ratio "$(col durovoz 1)" "$(col bare 1)")  idle: $(ratio "$(col durovoz 2)" "$(col bare 2)")  memory: $(ratio "$(col durovoz 3)" "$(col bare 3)")"
rm -rf "$work"
