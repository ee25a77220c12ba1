# SPDX-License-Identifier: MIT
# The file dialog of Add lists what a Linux user picks: an executable script
# and a desktop entry, not a text file; Cancel adds nothing. Files dragged
# from another program's window: a data file dropped on an entry starts it
# with the file, in the working directory; a program dropped on an entry is
# added.

needs_atspi || return 0

drag_source=${E2E_DRAG_SOURCE:-$(dirname "$DUROVOZ")/../tests/e2e/e2e_drag_source}
[ -x "$drag_source" ] || fail "no drag source program at $drag_source"

tools="$E2E_HOME/tools"
data="$E2E_HOME/my data"
mkdir -p "$tools" "$data"
printf '#!/bin/sh\n' >"$tools/run-me"
chmod +x "$tools/run-me"
printf '[Desktop Entry]\nType=Application\nName=Tool\nExec=/bin/true\n' >"$tools/tool.desktop"
echo notes >"$tools/notes.txt"
echo plot >"$data/plot 1.eps"
# The viewer writes down its arguments and directory.
viewer="$tools/viewer"
recorder "$viewer" viewer
store_set Applications APP01 "1;$viewer;Viewer;$viewer"

start_program

# Add: the dialog, taken to the tools, lists the script and the desktop
# entry under the description the program always gave; Cancel adds nothing.
add_dialog >/dev/null
xdotool type --delay 30 "$tools/"
xdotool key Return
# The detail view tells a screen reader every row it lists.
wait_tree 'table cell\|run-me'
check "the filter reads as it always did" \
    "$(grep -c -x -F 'combo box|Applications (*.exe;*.bat;*.com)' "$E2E_TREE")" "1"
check "the desktop entry is listed" \
    "$(grep -c -x -F 'table cell|tool.desktop' "$E2E_TREE")" "1"
check "the text file is not" "$(grep -c -F '|notes.txt' "$E2E_TREE")" "0"
screenshot drops-add-dialog
cancel_dialog '^Open$'
check "Cancel added nothing" "$(store_get Applications APP02)" "<absent>"

# drag <file> <name>: drags <file> from another program's window onto the
# entry <name>, as a user does with the mouse (a picture is taken before
# the button is let go); prints the action the program took.
drag() {
    local result="$E2E_HOME/drag-result" source sx sy tx ty step
    rm -f "$result"
    "$drag_source" "$1" >"$result" 2>>"$E2E_OUT/program.log" &
    drag_source_pid=$!
    for _ in $(seq $((E2E_TIMEOUT * 10))); do
        source=$(xdotool search --all --onlyvisible --pid "$drag_source_pid" --name '^drag source$' \
            2>/dev/null | head -n1) || true
        [ -n "$source" ] && break
        sleep 0.1
    done
    [ -n "$source" ] || fail "the drag source did not open"
    xdotool windowmove --sync "$source" 1000 600
    read -r tx ty <<<"$(point "$2")"
    read -r sx sy <<<"$(xdotool getwindowgeometry --shell "$source" |
        awk -F= '/^X=/ {x = $2} /^Y=/ {y = $2} END {print x + 80, y + 60}')"
    xdotool mousemove --sync "$sx" "$sy"
    sleep 0.3
    xdotool mousedown 1
    sleep 0.3
    # The pointer travels, as a hand moves it, so that each window on the
    # way hears of the drag.
    for step in 1 2 3 4 5 6 7 8 9 10; do
        xdotool mousemove --sync $((sx + (tx - sx) * step / 10)) $((sy + (ty - sy) * step / 10))
        sleep 0.1
    done
    xdotool mousemove --sync "$tx" "$((ty + 1))"
    sleep 0.3
    screenshot "drops-dragging-$(basename "$1" | tr -c "[:alnum:].\n-" -)" >&2
    xdotool mouseup 1
    for _ in $(seq $((E2E_TIMEOUT * 10))); do
        [ -s "$result" ] && break
        sleep 0.1
    done
    cat "$result"
}
# end_drag: ends the drag source, which stays to hand over the files.
drag_source_pid=
end_drag() {
    [ -n "$drag_source_pid" ] || return 0
    kill "$drag_source_pid" 2>/dev/null || true
    wait "$drag_source_pid" 2>/dev/null || true
    drag_source_pid=
}
trap end_drag EXIT

drag "$data/plot 1.eps" Viewer >"$E2E_HOME/drag-action"
started=$(wait_record viewer)
end_drag
check "a data file dropped on an entry is handed to it" "$(cat "$E2E_HOME/drag-action")" "copy"
check "started with the file, in the working directory" "$started" \
    "$(printf 'arg=%s\ncwd=%s' "$data/plot 1.eps" "$E2E_START_DIR")"
check "the working directory is saved" "$(store_get DUROVOZ WorkingDir)" "$E2E_START_DIR"
check "nothing added" "$(store_get Applications APP02)" "<absent>"

drag "$tools/run-me" Viewer >"$E2E_HOME/drag-action"
wait_stored Applications APP02 "2;$tools/run-me;run-me;$tools/run-me"
end_drag
check "a program dropped on an entry is linked into the list" "$(cat "$E2E_HOME/drag-action")" "link"
check "added" "$(store_get Applications APP02)" "2;$tools/run-me;run-me;$tools/run-me"
wait_tree 'list item\|run-me'
screenshot drops-added
close_window
wait_exit
