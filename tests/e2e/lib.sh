# SPDX-License-Identifier: MIT
# Functions for the end-to-end runs (run_e2e.sh, run_wayland.sh) and their
# scenarios. run_e2e.sh sources this file, starts one X server with a window
# manager, and runs each scenario in a fresh private home. Every wait is
# for a condition, up to E2E_TIMEOUT seconds, never for a fixed time.
#   the run:      enter_session, start_x, new_home, check, fail, wait_until, within
#   the program:  copy_program, start_program, wait_idle, main_window,
#                 wait_window, program_window, other_window,
#                 wait_no_other_window, menu_keys, add_dialog, cancel_dialog,
#                 close_window, wait_exit
#   the store:    store_sql, store_get, store_set, wait_stored
#   the screen:   screenshot, outer_geometry, click_at, double_click_at
#   a screen reader (python3-pyatspi: have_atspi, needs_atspi): tree, shown, not_shown,
#                 wait_shown, wait_text, wait_gone, wait_tree, extents,
#                 point, focused_now, wait_focus, tab_to
#   records:      recorder, wait_record

E2E_TIMEOUT=${E2E_TIMEOUT:-20}
E2E_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
E2E_SCENARIO=${E2E_SCENARIO:-e2e}

# enter_session <script> <argument>...: the first time through, runs the
# script again inside a private D-Bus session, with a runtime directory of
# its own inherited by the session bus and the accessibility bus it starts
# (so that two runs never share a bus socket), and ends with it; inside,
# does nothing.
enter_session() {
    [ -z "${E2E_IN_SESSION:-}" ] || return 0
    export E2E_IN_SESSION=1
    XDG_RUNTIME_DIR=$(mktemp -d)
    export XDG_RUNTIME_DIR E2E_RUNTIME=$XDG_RUNTIME_DIR
    chmod 700 "$XDG_RUNTIME_DIR"
    exec dbus-run-session -- "$@"
}

# start_x <log>: an Xvfb of its own, answering; sets DISPLAY, and E2E_XVFB
# to its process. The server picks a free display itself and names it once
# it takes connections, so two runs starting at once never share one.
start_x() {
    local number
    number=$(mktemp)
    Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$number" >"$1" 2>&1 &
    E2E_XVFB=$!
    wait_until "Xvfb did not start" test -s "$number"
    export DISPLAY=":$(cat "$number")"
    rm -f "$number"
}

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

# wait_until <what> <command...>: runs the command until it succeeds; fails
# saying <what> when it has not within E2E_TIMEOUT seconds.
wait_until() {
    local what=$1 deadline=$((SECONDS + E2E_TIMEOUT))
    shift
    until "$@" >/dev/null 2>&1; do
        [ $SECONDS -lt $deadline ] || fail "$what (not within $E2E_TIMEOUT s)"
        sleep 0.1
    done
}

# within <what> <command...>: waits for the command to succeed as
# wait_until does, and says how long it took (reading the screen takes
# part of that).
within() {
    local start
    start=$(date +%s%N)
    wait_until "$@"
    echo "ok: $1 ($((($(date +%s%N) - start) / 1000000)) ms)"
}

# A fresh home for the scenario: HOME, XDG dirs, a start directory and a
# directory for the records of the programs it starts.
new_home() {
    E2E_HOME=$(mktemp -d "$E2E_WORK/home.XXXXXX")
    export HOME="$E2E_HOME/home" XDG_CONFIG_HOME="$E2E_HOME/config" \
        XDG_DATA_HOME="$E2E_HOME/data" XDG_CACHE_HOME="$E2E_HOME/cache"
    mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$E2E_HOME/start" \
        "$E2E_HOME/records"
    E2E_START_DIR="$E2E_HOME/start"
    E2E_STORE="$XDG_CONFIG_HOME/durovoz/settings.sqlite"
    E2E_RECORDS="$E2E_HOME/records"
    E2E_TREE="$E2E_OUT/$E2E_SCENARIO-tree.txt"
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

# start_program [argument...]: starts DURovoz in $E2E_START_DIR with those
# arguments and waits for its window.
start_program() {
    (cd "$E2E_START_DIR" && exec "$DUROVOZ" "$@" >>"$E2E_OUT/program.log" 2>&1) &
    PROGRAM_PID=$!
    # run_e2e.sh ends what a failed scenario leaves running, whatever copy it ran.
    echo "$PROGRAM_PID" >>"$E2E_WORK/programs"
    WINDOW=$(main_window) || fail "the main window did not appear"
    # The first layout and paint done, and the pictures drawn.
    wait_idle "$PROGRAM_PID"
}

# wait_idle <pid>: waits until the process has used no processor time, in
# any of its threads, over three 50 ms samples in a row (or E2E_TIMEOUT
# seconds have gone: a busy program is then checked as it is).
wait_idle() {
    local last now stable=0 deadline=$((SECONDS + E2E_TIMEOUT))
    last=$(awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null) || return 0
    while [ $stable -lt 3 ] && [ $SECONDS -lt $deadline ]; do
        sleep 0.05
        now=$(awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null) || return 0
        if [ "$now" = "$last" ]; then stable=$((stable + 1)); else stable=0; fi
        last=$now
    done
}

# main_window: the id of the visible main window, waiting for it to map.
# Its title may carry a note after a dash (the store busy at start).
main_window() {
    local id
    for _ in $(seq $((E2E_TIMEOUT * 10))); do
        id=$(xdotool search --all --onlyvisible --pid "$PROGRAM_PID" --name '^TAV menu($| )' 2>/dev/null | head -n1)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}

# wait_window <title pattern> [pid]: a window of that title (of that
# process), once it maps.
wait_window() {
    local id
    for _ in $(seq $((E2E_TIMEOUT * 10))); do
        id=$(xdotool search --all --onlyvisible ${2:+--pid "$2"} --name "$1" 2>/dev/null | head -n1)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}
# program_window <title pattern>: the program's window of that title (a
# dialog), once it maps.
program_window() { wait_window "$1" "$PROGRAM_PID"; }

# other_windows_now: the program's visible windows other than the main
# window (its menus, pop-ups and dialogs), one a line, as they are now.
other_windows_now() {
    local id
    for id in $(xdotool search --all --onlyvisible --pid "$PROGRAM_PID" 2>/dev/null); do
        [ "$id" != "$WINDOW" ] && [[ "$(xdotool getwindowname "$id" 2>/dev/null)" != "TAV menu"* ]] &&
            echo "$id"
    done
    return 0
}

# other_window [count]: the first of the program's windows other than the
# main window, once at least <count> (1) show.
other_window() {
    local ids
    for _ in $(seq $((E2E_TIMEOUT * 10))); do
        ids=$(other_windows_now)
        [ -n "$ids" ] && [ "$(wc -l <<<"$ids")" -ge "${1:-1}" ] && { head -n1 <<<"$ids"; return 0; }
        sleep 0.1
    done
    return 1
}

# wait_no_other_window: waits until the program shows its main window alone.
no_other_window() { [ -z "$(other_windows_now)" ]; }
wait_no_other_window() { wait_until "the program's pop-up or dialog stays open" no_other_window; }

# menu_keys <alt+letter> <key>...: opens a menu of the main window by its
# access key and presses the keys in turn, each once the menu before it
# shows (a key that opens a submenu counts one more).
menu_keys() {
    local shown=1
    xdotool windowactivate --sync "$WINDOW" >/dev/null 2>&1 || true
    xdotool key --clearmodifiers "$1"
    shift
    for key; do
        other_window "$shown" >/dev/null || fail "the menu did not open before $key"
        xdotool key "$key"
        shown=$((shown + 1))
    done
}

# add_dialog [title]: Options > Add a custom application; prints the file
# dialog's window (titled "Open", or <title>) once it shows, active and
# settled, ready for a name typed.
add_dialog() {
    local dialog
    menu_keys alt+o a
    dialog=$(program_window "^${1:-Open}\$") || fail "no file dialog titled '${1:-Open}'"
    xdotool windowactivate --sync "$dialog" >/dev/null 2>&1 || true
    wait_idle "$PROGRAM_PID"
    echo "$dialog"
}

# cancel_dialog <title pattern>: Escape until the program's dialog of that
# title has gone; the first may only close the completion of a name typed.
cancel_dialog() {
    local tick
    for tick in $(seq $((E2E_TIMEOUT * 10))); do
        [ $((tick % 10)) = 1 ] && xdotool key Escape
        [ -z "$(xdotool search --all --onlyvisible --pid "$PROGRAM_PID" --name "$1" 2>/dev/null)" ] &&
            return 0
        sleep 0.1
    done
    fail "the dialog '$1' stays open"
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

# wait_stored <section> <key> <value>: waits a while for the store to hold
# the value (checked by the caller).
wait_stored() {
    for _ in $(seq $((E2E_TIMEOUT * 10))); do
        [ "$(store_get "$1" "$2")" = "$3" ] && return 0
        sleep 0.1
    done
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

click_at() { xdotool mousemove --sync "$1" "$2" click 1; }
double_click_at() { xdotool mousemove --sync "$1" "$2" click --repeat 2 --delay 60 1; }

# --- What a screen reader is told, over AT-SPI (python3-pyatspi).
have_atspi() { /usr/bin/python3 -c 'import pyatspi' 2>/dev/null; }
# needs_atspi [why]: false, saying the scenario is skipped, without it:
#     needs_atspi || return 0
needs_atspi() {
    have_atspi && return 0
    echo "skipped: python3-pyatspi is not installed${1:+ ($1)}"
    return 1
}

# The program's accessible tree, one "role|name" a line.
tree() { /usr/bin/python3 "$E2E_DIR/atspi_tree.py" durovoz; }
# shown <line>: the tree has that line now.
shown() { tree | grep -q -x -F "$1"; }
# not_shown <line>: the tree of a window a screen reader does read has not
# that line now.
not_shown() {
    local seen
    seen=$(tree) && grep -q -E '^frame\|TAV menu($| )' <<<"$seen" && ! grep -q -x -F "$1" <<<"$seen"
}
# showing <text>: a line of the tree holds <text> now.
showing() { tree | grep -q -F "$1"; }
not_showing() { ! showing "$1"; }
# wait_shown <line>: waits until the tree has that line.
wait_shown() { wait_until "no '$1' on screen" shown "$1"; }
# wait_text <text>: waits until a screen reader can read <text> in the program.
wait_text() { wait_until "no '$1' on screen" showing "$1"; }
# wait_gone <text>: waits until <text> is no longer on screen.
wait_gone() { wait_until "'$1' stays on screen" not_showing "$1"; }
# wait_tree <pattern>: waits until a line of the tree matches the extended
# regular expression; the tree it matched is left in $E2E_TREE.
tree_matches() { tree >"$E2E_TREE" && grep -q -x -E "$1" "$E2E_TREE"; }
wait_tree() { wait_until "nothing on screen matches '$1'" tree_matches "$1"; }

# extents <name>: "x y width height" on the screen of the first object of that name.
extents() { /usr/bin/python3 "$E2E_DIR/atspi_extents.py" durovoz "$1" || fail "no '$1' on screen"; }
# point <name>: the screen centre of the first object of that name.
point() {
    local box x y w h
    box=$(extents "$1") || fail "no '$1' on screen"
    read -r x y w h <<<"$box"
    echo "$((x + w / 2)) $((y + h / 2))"
}

# focused_now: "role|name" of what has the keyboard focus (a list and its
# current item both may say so).
focused_now() { /usr/bin/python3 "$E2E_DIR/atspi_focused.py" durovoz; }
# selected_now: "role|name" of what is selected (the lists' highlighted items).
selected_now() { /usr/bin/python3 "$E2E_DIR/atspi_selected.py" durovoz; }
is_selected() { selected_now | grep -q -x -F "$1"; }
not_selected() { ! is_selected "$1"; }
# wait_selected <role|name>: waits until that object is selected.
wait_selected() { wait_until "'$1' is not selected" is_selected "$1"; }
# wait_focus <role|name>: waits until that object has the keyboard focus.
wait_focus() {
    for _ in $(seq $((E2E_TIMEOUT * 10))); do
        focused_now | grep -q -x -F "$1" && return 0
        sleep 0.1
    done
    fail "'$1' does not get the focus (focused: $(focused_now | tr '\n' ' '))"
}
# tab_to <pattern>: presses Tab until what has the focus matches the
# extended regular expression; each Tab waits for the focus to move.
tab_to() {
    local before now
    for _ in $(seq 12); do
        now=$(focused_now)
        grep -q -E "$1" <<<"$now" && return 0
        before=$now
        xdotool key Tab
        for _ in $(seq $((E2E_TIMEOUT * 5))); do
            now=$(focused_now)
            [ "$now" != "$before" ] && break
            sleep 0.1
        done
    done
    fail "Tab does not reach $1"
}

# --- Programs the scenarios give the program to start.
# recorder <path> <name>: a program that writes down its arguments
# ("arg=..." lines) and the directory it started in ("cwd=...") to the
# record <name>, all at once.
recorder() {
    cat >"$1" <<SCRIPT
#!/bin/sh
{ for a in "\$@"; do printf 'arg=%s\n' "\$a"; done; printf 'cwd=%s\n' "\$(pwd)"; } >"$E2E_RECORDS/$2.tmp"
mv "$E2E_RECORDS/$2.tmp" "$E2E_RECORDS/$2"
SCRIPT
    chmod +x "$1"
}
# wait_record <name>: the record once written, or <not started>.
wait_record() {
    for _ in $(seq $((E2E_TIMEOUT * 10))); do
        [ -f "$E2E_RECORDS/$1" ] && { cat "$E2E_RECORDS/$1"; return 0; }
        sleep 0.1
    done
    echo "<not started>"
}

# --- A directory that does not answer: helpers/stuck_fs (built as
# e2e_stuck_fs, named by $E2E_STUCK_FS) mounted over a backing directory.
#   needs_stuck_fs, stuck_fs_mount, stuck_fs_release, stuck_fs_unmount,
#   held_calls, blocked_threads, window_answers

# needs_stuck_fs: false, saying the scenario is skipped and why, where no
# FUSE file system can be mounted here.
needs_stuck_fs() {
    if [ -z "${E2E_STUCK_FS:-}" ] || [ ! -x "$E2E_STUCK_FS" ]; then
        echo "skipped: the stuck file system was not built (libfuse3-dev missing)"
        return 1
    fi
    if ! command -v fusermount3 >/dev/null; then
        echo "skipped: fusermount3 is not installed (fuse3)"
        return 1
    fi
    if ! (exec 9<>/dev/fuse) 2>/dev/null; then
        echo "skipped: /dev/fuse cannot be opened here"
        return 1
    fi
}

# stuck_fs_mount <backing> <held subdirectory> <mount point> <--hold | --delay N>:
# mirrors <backing> on <mount point>, holding every call on the
# subdirectory and below; STUCK_STATUS is the file that counts the calls
# held now, STUCK_CONTROL the directory where "release" lets them go.
stuck_fs_mount() {
    STUCK_MOUNT=$3
    STUCK_CONTROL=$(mktemp -d "$E2E_WORK/stuck-control.XXXXXX")
    STUCK_STATUS="$STUCK_CONTROL/held"
    mkdir -p "$STUCK_MOUNT"
    "$E2E_STUCK_FS" --backing "$1" --held "$2" --status "$STUCK_STATUS" \
        --control "$STUCK_CONTROL" "${@:4}" "$STUCK_MOUNT" 2>>"$E2E_OUT/stuck_fs.log" &
    STUCK_PID=$!
    wait_until "the stuck file system was not mounted" mountpoint -q "$STUCK_MOUNT"
}

# stuck_fs_release: every held call answers, and every later one at once.
stuck_fs_release() { [ -z "${STUCK_CONTROL:-}" ] || touch "$STUCK_CONTROL/release"; }

# stuck_fs_unmount: releases, unmounts and waits for the file system's
# process to end; for a trap, so it never fails. A program still inside
# the mount is ended first by the caller.
stuck_fs_unmount() {
    [ -n "${STUCK_PID:-}" ] || return 0
    stuck_fs_release
    for _ in $(seq $((E2E_TIMEOUT * 10))); do
        mountpoint -q "$STUCK_MOUNT" || break
        fusermount3 -u "$STUCK_MOUNT" 2>/dev/null && break
        sleep 0.1
    done
    # Still busy: detached now, gone once the last user lets go.
    if mountpoint -q "$STUCK_MOUNT"; then fusermount3 -u -z "$STUCK_MOUNT" 2>/dev/null || true; fi
    for _ in $(seq $((E2E_TIMEOUT * 10))); do
        kill -0 "$STUCK_PID" 2>/dev/null || break
        sleep 0.1
    done
    kill "$STUCK_PID" 2>/dev/null || true
    wait "$STUCK_PID" 2>/dev/null || true
    STUCK_PID=""
    return 0
}

# held_calls: how many calls the stuck file system holds now.
held_calls() { cat "$STUCK_STATUS" 2>/dev/null || echo 0; }
# held_at_least <n>: it holds n calls or more.
held_at_least() { [ "$(held_calls)" -ge "$1" ]; }

# blocked_threads <pid>: how many of the process's threads wait in the
# kernel for a FUSE answer, or for another thread's lookup of the same name
# (d_alloc_parallel): the kernel does not send that one to the file system
# again, so the held calls alone count one for any number of threads
# stuck on the same name.
blocked_threads() {
    local task count=0
    for task in /proc/"$1"/task/*; do
        grep -q -E 'fuse|d_alloc_parallel|d_wait_lookup' "$task/stack" 2>/dev/null && count=$((count + 1))
    done
    echo "$count"
}

# window_answers: the main window opens its first menu and closes it again,
# which it does only while its event loop runs.
window_answers() {
    xdotool windowactivate --sync "$WINDOW" >/dev/null 2>&1 || true
    # A click on the menu bar's first menu, whatever the language names it.
    xdotool mousemove --sync --window "$WINDOW" 15 10 click 1
    other_window >/dev/null || fail "the File menu does not open: the window does not answer"
    xdotool key Escape
    wait_no_other_window
}

# --- Another process holding the settings store's lock (helpers/hold_store_lock.py).
# store_lock_take: the lock held from now on, until store_lock_release.
store_lock_take() {
    LOCK_DIR=$(mktemp -d "$E2E_WORK/lock.XXXXXX")
    mkfifo "$LOCK_DIR/release"
    /usr/bin/python3 "$E2E_DIR/helpers/hold_store_lock.py" "$E2E_STORE" "$LOCK_DIR/ready" \
        "$LOCK_DIR/release" &
    LOCK_PID=$!
    wait_until "the store's lock was not taken" test -s "$LOCK_DIR/ready"
}
# store_lock_release: lets the lock go and waits for its holder to end;
# for a trap too, so it never fails.
store_lock_release() {
    [ -n "${LOCK_PID:-}" ] || return 0
    # The holder may be gone already (a failed start): the fifo is not
    # opened then, so the write is given up rather than waited for.
    timeout 5 sh -c 'echo release >"$1"' sh "$LOCK_DIR/release" 2>/dev/null || kill "$LOCK_PID" 2>/dev/null || true
    wait "$LOCK_PID" 2>/dev/null || true
    LOCK_PID=""
}
# store_locked: the holder still holds the lock.
store_locked() { [ -n "${LOCK_PID:-}" ] && kill -0 "$LOCK_PID" 2>/dev/null; }
