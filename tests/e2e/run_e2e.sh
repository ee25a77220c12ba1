#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# run_e2e.sh <durovoz executable> <output folder> [scenario ...]
# Runs the end-to-end scenarios (scenarios/*.sh, or those named) against the
# real program in Xvfb with openbox, inside a private D-Bus session.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
enter_session "$0" "$@"

export DUROVOZ=$(realpath "$1")
export E2E_OUT=$(mkdir -p "$2" && realpath "$2")
shift 2
export E2E_WORK=$(mktemp -d)
: >"$E2E_OUT/program.log"

wm="" E2E_XVFB=""
cleanup() {
    kill $wm $E2E_XVFB 2>/dev/null || true
    rm -rf "$E2E_WORK"
    [ -n "${E2E_RUNTIME:-}" ] && rm -rf "$E2E_RUNTIME"
}
trap cleanup EXIT
start_x "$E2E_OUT/xvfb.log"
openbox >"$E2E_OUT/openbox.log" 2>&1 &
wm=$!
# Managing once it names its check window and what it supports on the root window.
wm_ready() {
    xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' &&
        xprop -root _NET_SUPPORTED | grep -q _NET_ACTIVE_WINDOW
}
wait_until "openbox did not start" wm_ready
# The program runs on this X server whatever the caller's session is: no
# offscreen or Wayland platform, no scaling, style or theme of the caller's.
unset WAYLAND_DISPLAY XDG_SESSION_TYPE XDG_CURRENT_DESKTOP QT_SCALE_FACTOR \
    QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR QT_ENABLE_HIGHDPI_SCALING QT_FONT_DPI \
    QT_STYLE_OVERRIDE QT_QPA_PLATFORMTHEME QT_LOGGING_RULES
export QT_QPA_PLATFORM=xcb
# Screen-reader support on, as on a desktop where one is running.
export QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

scenarios=("$@")
[ ${#scenarios[@]} -gt 0 ] || scenarios=("$here"/scenarios/*.sh)
failed=0
for scenario in "${scenarios[@]}"; do
    name=$(basename "$scenario" .sh)
    echo "=== $name"
    if ! (set -euo pipefail; E2E_SCENARIO=$name; new_home; source "$scenario"); then
        echo "=== $name FAILED"
        screenshot_name="failed-$name"
        import -window root "$E2E_OUT/$screenshot_name.png" 2>/dev/null || true
        failed=1
    fi
    # A scenario may run a copy of the program from elsewhere: each start
    # is ended by its process id.
    if [ -f "$E2E_WORK/programs" ]; then
        while read -r pid; do
            [ "$(ps -o comm= -p "$pid" 2>/dev/null)" = durovoz ] && kill "$pid" 2>/dev/null || true
        done <"$E2E_WORK/programs"
        rm -f "$E2E_WORK/programs"
    fi
done
exit $failed
