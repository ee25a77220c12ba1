# SPDX-License-Identifier: MIT
# Functions for end-to-end scenarios. run_e2e.sh sources this file, starts
# one X server with a window manager, and runs each scenario in a fresh
# private home. Scenarios use: start_program, main_window, close_window,
# wait_exit, store_sql, store_get, store_set, screenshot, outer_geometry,
# check, fail.

E2E_TIMEOUT=${E2E_TIMEOUT:-20}

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# check <description> <actual> <expected>
check() {
    if [ "$2" != "$3" ]; then
        fail "$1: got '$2', expected '$3'"
    fi
    echo "ok: $1"
}

# A fresh home for the scenario: HOME, XDG dirs and a start directory.
new_home() {
    E2E_HOME=$(mktemp -d "$E2E_WORK/home.XXXXXX")
    export HOME="$E2E_HOME/home" XDG_CONFIG_HOME="$E2E_HOME/config" \
        XDG_DATA_HOME="$E2E_HOME/data" XDG_CACHE_HOME="$E2E_HOME/cache"
    mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$E2E_HOME/start"
    E2E_START_DIR="$E2E_HOME/start"
    E2E_STORE="$XDG_CONFIG_HOME/durovoz/settings.sqlite"
}

# copy_program <dir>: runs the program from a copy in <dir> from now on,
# with the desktop services' module where the program looks for it (in
# lib/ beside <dir>, as an installation has it).
copy_program() {
    local built
    built=$(dirname "$DUROVOZ")
    mkdir -p "$1"
    cp "$DUROVOZ" "$1/durovoz"
    cp -r "$built/../lib" "$1/.."
    DUROVOZ="$1/durovoz"
}

# start_program: starts DURovoz in $E2E_START_DIR and waits for its window.
start_program() {
    (cd "$E2E_START_DIR" && exec "$DUROVOZ" >>"$E2E_OUT/program.log" 2>&1) &
    PROGRAM_PID=$!
    # run_e2e.sh ends what a failed scenario leaves running, whatever copy it ran.
    echo "$PROGRAM_PID" >>"$E2E_WORK/programs"
    WINDOW=$(main_window) || fail "the main window did not appear"
    # Let the first layout and paint settle.
    sleep 0.5
}

# main_window: the id of the visible main window, waiting for it to map.
main_window() {
    local id
    for _ in $(seq $((E2E_TIMEOUT * 10))); do
        id=$(xdotool search --all --onlyvisible --pid "$PROGRAM_PID" --name '^TAV menu$' 2>/dev/null | head -n1)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}

# A window by exact title, waiting for it to map.
wait_window() {
    local id
    for _ in $(seq $((E2E_TIMEOUT * 10))); do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}

# close_window [id]: asks the window manager to close the window, as the
# title bar's close box does.
close_window() {
    local id=${1:-$WINDOW}
    xdotool windowactivate --sync "$id" >/dev/null 2>&1 || true
    xdotool key --clearmodifiers alt+F4
}

# wait_exit: waits for the program to end.
wait_exit() {
    local tick
    for tick in $(seq $((E2E_TIMEOUT * 10))); do
        kill -0 "$PROGRAM_PID" 2>/dev/null || { wait "$PROGRAM_PID" 2>/dev/null; return 0; }
        # On a loaded machine the window may not have had the focus when the
        # close key went out: ask once more.
        if [ "$tick" = 50 ] && xdotool getwindowname "$WINDOW" >/dev/null 2>&1; then
            close_window
        fi
        sleep 0.1
    done
    kill "$PROGRAM_PID" 2>/dev/null
    fail "the program did not end"
}

# store_sql <sql>: runs SQL on the store, waiting for the program's lock
# rather than failing at once as the sqlite3 shell does by default.
store_sql() {
    sqlite3 -cmd ".timeout 20000" "$E2E_STORE" "$1"
}

# store_get <section> <key>: the stored value, or <absent>.
store_get() {
    local value
    [ -f "$E2E_STORE" ] || { echo "<absent>"; return; }
    value=$(store_sql "SELECT value FROM settings WHERE app = 'DURovoz' AND section = '$1' AND key = '$2'") || value="<error>"
    if store_sql "SELECT 1 FROM settings WHERE app = 'DURovoz' AND section = '$1' AND key = '$2'" | grep -q 1; then
        echo "$value"
    else
        echo "<absent>"
    fi
}

# store_set <section> <key> <value>: writes a value as an earlier run would have.
store_set() {
    mkdir -p "$(dirname "$E2E_STORE")"
    store_sql "CREATE TABLE IF NOT EXISTS settings (app TEXT NOT NULL COLLATE NOCASE, section TEXT NOT NULL COLLATE NOCASE, key TEXT NOT NULL COLLATE NOCASE, value TEXT NOT NULL, UNIQUE (app, section, key));
        INSERT INTO settings VALUES ('DURovoz', '$1', '$2', '$3') ON CONFLICT (app, section, key) DO UPDATE SET value = excluded.value;"
    chmod 600 "$E2E_STORE"
}

# outer_geometry [id]: "left top width height" of the framed window, in pixels.
outer_geometry() {
    local id=${1:-$WINDOW} info x y w h extents l r t b
    info=$(xwininfo -id "$id")
    x=$(awk '/Absolute upper-left X/ {print $4}' <<<"$info")
    y=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")
    w=$(awk '/Width:/ {print $2}' <<<"$info")
    h=$(awk '/Height:/ {print $2}' <<<"$info")
    extents=$(xprop -id "$id" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ' ')
    IFS=, read -r l r t b <<<"${extents:-0,0,0,0}"
    echo "$((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))"
}

# screenshot <name>: the whole screen to $E2E_OUT/<name>.png.
screenshot() {
    import -window root "$E2E_OUT/$1.png"
    echo "screenshot: $E2E_OUT/$1.png"
}
