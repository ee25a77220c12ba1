# SPDX-License-Identifier: MIT
# Sourced by the benchmarks that start the real window: the first time
# through it starts a private Xvfb with openbox, waits until the window
# manager says it activates windows, and runs the calling script again
# inside a session bus there, then exits with it. Inside, it does nothing.
if [ -z "${BENCH_IN_X:-}" ]; then
    export BENCH_IN_X=1
    # The server picks a free display and names it once it takes connections.
    number=$(mktemp)
    Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$number" >/dev/null 2>&1 &
    xvfb=$!
    trap 'kill $xvfb 2>/dev/null; rm -f "$number"' EXIT
    for _ in $(seq 100); do [ -s "$number" ] && break; sleep 0.1; done
    export DISPLAY=":$(cat "$number")"
    openbox >/dev/null 2>&1 &
    openbox=$!
    trap 'kill $openbox $xvfb 2>/dev/null; rm -f "$number"' EXIT
    # Managing once it names its check window and what it supports
    # (activating a window, for closing the first start) on the root window.
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' &&
            xprop -root _NET_SUPPORTED 2>/dev/null | grep -q _NET_ACTIVE_WINDOW && break
        sleep 0.1
    done
    dbus-run-session -- "$0" "$@"
    exit
fi
