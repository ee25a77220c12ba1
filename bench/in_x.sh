# SPDX-License-Identifier: MIT
# Sourced by the start-up benchmarks: the first time through, starts a
# private Xvfb with openbox and runs the calling script again inside a
# session bus there, then exits with it; inside, does nothing.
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
    openbox=$!
    trap 'kill $openbox $xvfb 2>/dev/null' EXIT
    sleep 1
    dbus-run-session -- "$0" "$@"
    exit
fi
