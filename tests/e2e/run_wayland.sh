#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# run_wayland.sh <durovoz executable> <output folder>
# Runs the real program natively on Wayland: weston with its headless
# backend (no display, no input devices), driven through AT-SPI inside a
# private D-Bus session. Checks that the stored size is restored, that the
# desktop's placing is accepted without a warning, that the menus, a submenu
# and the About window open and close, and that the exit saves the size the
# window had and leaves the stored position alone. Exits 77 (skipped) only
# when weston cannot start here at all.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if [ -z "${E2E_IN_SESSION:-}" ]; then
    export E2E_IN_SESSION=1
    # A runtime directory of its own for the compositor's socket and the
    # accessibility bus: two runs never share either.
    XDG_RUNTIME_DIR=$(mktemp -d)
    export XDG_RUNTIME_DIR E2E_RUNTIME=$XDG_RUNTIME_DIR
    chmod 700 "$XDG_RUNTIME_DIR"
    exec dbus-run-session -- "$0" "$@"
fi

DUROVOZ=$(realpath "$1")
E2E_OUT=$(mkdir -p "$2" && realpath "$2")
E2E_WORK=$(mktemp -d)
export E2E_OUT E2E_WORK
compositor="" program=""
cleanup() {
    [ -n "$program" ] && kill "$program" 2>/dev/null
    [ -n "$compositor" ] && kill "$compositor" 2>/dev/null
    rm -rf "$E2E_WORK"
    [ -n "${E2E_RUNTIME:-}" ] && rm -rf "$E2E_RUNTIME"
    return 0
}
trap cleanup EXIT
source "$here/lib.sh"
new_home

if ! command -v weston >/dev/null; then
    echo "SKIPPED: weston is not installed, so no Wayland compositor can start here"
    exit 77
fi
# No weston.ini of the caller's; the program runs on no X server.
unset DISPLAY WAYLAND_DISPLAY
export WAYLAND_DISPLAY=durovoz-e2e
weston --backend=headless-backend.so --socket="$WAYLAND_DISPLAY" --width=1280 --height=800 \
    --idle-time=0 --no-config >"$E2E_OUT/weston.log" 2>&1 &
compositor=$!
for _ in $(seq $((E2E_TIMEOUT * 10))); do
    [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] && break
    kill -0 "$compositor" 2>/dev/null || break
    sleep 0.1
done
if [ ! -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ]; then
    echo "SKIPPED: weston could not start here (its log follows)"
    cat "$E2E_OUT/weston.log"
    exit 77
fi

# Natively: Qt's Wayland platform, or no start at all.
unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR \
    QT_ENABLE_HIGHDPI_SCALING QT_FONT_DPI QT_STYLE_OVERRIDE QT_QPA_PLATFORMTHEME QT_LOGGING_RULES
export QT_QPA_PLATFORM=wayland QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

# An earlier run's geometry: 540 x 420 pixels at 96 dpi, somewhere the
# compositor will not put the window.
store_set DUROVOZ Width 8100
store_set DUROVOZ Height 6300
store_set DUROVOZ Left 3000
store_set DUROVOZ Top 1500
log="$E2E_OUT/wayland-program.log"
(cd "$E2E_START_DIR" && exec "$DUROVOZ" >"$log" 2>&1) &
program=$!

"$here/atspi_wayland.py" durovoz 540 420

for _ in $(seq $((E2E_TIMEOUT * 10))); do
    kill -0 "$program" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$program" 2>/dev/null && fail "File > Exit did not end the program"
status=0
wait "$program" || status=$?
program=""
check "the exit status" "$status" 0

# Qt says so when a window is asked for a place or a size it cannot have.
if grep -Ei 'setGeometry|position|does not support|qt\.qpa' "$log"; then
    fail "the program warned about its window (above; $log)"
fi
echo "ok: no warning about the window's geometry"
check "the saved width" "$(store_get DUROVOZ Width)" 8100
check "the saved height" "$(store_get DUROVOZ Height)" 6300
check "the saved left, kept since the compositor places the window" "$(store_get DUROVOZ Left)" 3000
check "the saved top" "$(store_get DUROVOZ Top)" 1500
