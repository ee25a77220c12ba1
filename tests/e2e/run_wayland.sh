#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# run_wayland.sh <durovoz executable> <output folder>
# Runs the real program natively on Wayland: weston with its headless
# backend (no display, no input devices), driven through AT-SPI inside a
# private D-Bus session. Checks that the stored size is restored, that the
# desktop's placing is accepted without a warning, that the menus, a submenu
# and the About window open and close, and that the exit saves the size the
# window had and leaves the stored position alone. Then, in weston's X11
# backend in Xvfb, which gives it a pointer and keys, that the directory
# list's pop-up opens on a right click, closes with Escape and starts its
# first item. Exits 77 (skipped) only when weston cannot start here at all.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
# The compositor's socket goes in the session's own runtime directory too.
enter_session "$0" "$@"

DUROVOZ=$(realpath "$1")
E2E_OUT=$(mkdir -p "$2" && realpath "$2")
E2E_WORK=$(mktemp -d)
export E2E_OUT E2E_WORK
compositor="" program="" E2E_XVFB=""
cleanup() {
    # The status of the run stands, whatever has already ended.
    local pid
    for pid in $program $compositor $E2E_XVFB; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$E2E_WORK"
    if [ -n "${E2E_RUNTIME:-}" ]; then rm -rf "$E2E_RUNTIME"; fi
}
trap cleanup EXIT
new_home

if ! command -v weston >/dev/null; then
    echo "SKIPPED: weston is not installed, so no Wayland compositor can start here"
    exit 77
fi
# No weston.ini of the caller's; the program runs on no X server.
unset DISPLAY WAYLAND_DISPLAY
# weston 10's kiosk shell aborts on its way out: no core file is left behind.
ulimit -c 0
# start_compositor <socket> <weston option ...>: weston on its own socket.
start_compositor() {
    export WAYLAND_DISPLAY=$1
    shift
    weston --socket="$WAYLAND_DISPLAY" --idle-time=0 --no-config "$@" \
        >"$E2E_OUT/weston-$WAYLAND_DISPLAY.log" 2>&1 &
    compositor=$!
    for _ in $(seq $((E2E_TIMEOUT * 10))); do
        [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] && return 0
        kill -0 "$compositor" 2>/dev/null || break
        sleep 0.1
    done
    return 1
}

# end_program: waits for the program to end by itself and checks that it
# ended well and printed nothing about its window.
end_program() {
    for _ in $(seq $((E2E_TIMEOUT * 10))); do
        kill -0 "$program" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$program" 2>/dev/null && fail "File > Exit did not end the program"
    local status=0
    wait "$program" || status=$?
    program=""
    check "the exit status" "$status" 0
    # Qt says so when a window is asked for a place or a size it cannot have.
    if grep -Ei 'setGeometry|position|does not support|qt\.qpa' "$log"; then
        fail "the program warned about its window (above; $log)"
    fi
    echo "ok: no warning about the window's geometry"
}

if ! start_compositor durovoz-e2e --backend=headless-backend.so --width=1280 --height=800; then
    echo "SKIPPED: weston could not start here (its log follows)"
    cat "$E2E_OUT/weston-durovoz-e2e.log"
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

end_program
check "the saved width" "$(store_get DUROVOZ Width)" 8100
check "the saved height" "$(store_get DUROVOZ Height)" 6300
check "the saved left, kept since the compositor places the window" "$(store_get DUROVOZ Left)" 3000
check "the saved top" "$(store_get DUROVOZ Top)" 1500

# The directory list's pop-up opens where the pointer is, which a
# compositor without input devices has not got: weston's X11 backend in a
# virtual X server takes the pointer and keys of xdotool, and its kiosk
# shell puts the window at the corner of the screen.
kill "$compositor"
wait "$compositor" 2>/dev/null || true
compositor=""
start_x "$E2E_OUT/xvfb-wayland.log"
start_compositor durovoz-e2e-x11 --backend=x11-backend.so --shell=kiosk-shell.so \
    --width=1000 --height=700 || fail "weston did not start in Xvfb"
# A file manager that writes down the directory it was given.
record="$E2E_HOME/file-manager.txt"
: >"$record"
mkdir -p "$E2E_HOME/bin" "$XDG_DATA_HOME/applications"
printf '#!/bin/sh\nprintf "%%s\\n" "$1" >%s\n' "$record" >"$E2E_HOME/bin/files"
chmod +x "$E2E_HOME/bin/files"
printf '[Desktop Entry]\nType=Application\nName=Files\nExec=%s %%f\nMimeType=inode/directory;\n' \
    "$E2E_HOME/bin/files" >"$XDG_DATA_HOME/applications/files.desktop"
printf '[Default Applications]\ninode/directory=files.desktop\n' >"$XDG_CONFIG_HOME/mimeapps.list"
log="$E2E_OUT/wayland-pop-up-program.log"
(cd "$E2E_START_DIR" && exec env -u DISPLAY "$DUROVOZ" >"$log" 2>&1) &
program=$!
"$here/atspi_wayland.py" --pop-up durovoz 1000 700 "$record" || {
    import -display "$DISPLAY" -window root "$E2E_OUT/failed-wayland-pop-up.png" 2>/dev/null
    fail "the pop-up run failed"
}
end_program
# The entry clicked on, the start directory or one above it.
given=$(cat "$record")
case "$E2E_START_DIR/" in
"${given%/}/"*) echo "ok: the file manager was given $given" ;;
*) fail "the file manager was given '$given', not the start directory or one above it" ;;
esac
