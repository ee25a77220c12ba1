# SPDX-License-Identifier: MIT
# The file dialog of Add lists what a Linux user picks: an executable script
# and a desktop entry, not a text file; Cancel adds nothing. Files dragged
# from another program's window: a data file dropped on an entry starts it
# with the file, in the working directory; a program dropped on an entry is
# added.

if ! /usr/bin/python3 -c 'import pyatspi' 2>/dev/null; then
    echo "skipped: python3-pyatspi is not installed"
    return 0
fi
e2e_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
drag_source=${E2E_DRAG_SOURCE:-$(dirname "$DUROVOZ")/../tests/e2e/e2e_drag_source}
[ -x "$drag_source" ] || fail "no drag source program at $drag_source"

# The accessible tree of the program, one "role|name" a line.
tree() { /usr/bin/python3 "$e2e_dir/atspi_tree.py" durovoz; }
# wait_tree <pattern>: waits until a line of the tree matches <pattern>.
wait_tree() {
    for _ in $(seq 20); do
        tree >"$E2E_OUT/drops-tree.txt"
        grep -q -x -E "$1" "$E2E_OUT/drops-tree.txt" && return 0
        sleep 0.5
    done
    fail "nothing on screen matches '$1'"
}
# point <name>: the screen centre of the first object of that name.
point() {
    local box x y w h
    box=$(/usr/bin/python3 "$e2e_dir/atspi_extents.py" durovoz "$1") || fail "no '$1' on screen"
    read -r x y w h <<<"$box"
    echo "$((x + w / 2)) $((y + h / 2))"
}
# open_dialog: the file dialog's window, once it shows.
open_dialog() {
    for _ in $(seq $((E2E_TIMEOUT * 10))); do
        xdotool search --all --onlyvisible --pid "$PROGRAM_PID" --name '^Open$' 2>/dev/null |
            head -n1 | grep . && return 0
        sleep 0.1
    done
    return 1
}
# cancel_dialog: Escape until the dialog (titled "Open") has gone; the
# first may only close the completion of the file name typed.
cancel_dialog() {
    local tick
    for tick in $(seq $((E2E_TIMEOUT * 10))); do
        [ $((tick % 10)) = 1 ] && xdotool key Escape
        [ -z "$(xdotool search --all --onlyvisible --pid "$PROGRAM_PID" --name '^Open$' 2>/dev/null)" ] &&
            return 0
        sleep 0.1
    done
    fail "the dialog stays open"
}

tools="$E2E_HOME/tools"
data="$E2E_HOME/my data"
records="$E2E_HOME/records"
mkdir -p "$tools" "$data" "$records"
printf '#!/bin/sh\n' >"$tools/run-me"
chmod +x "$tools/run-me"
printf '[Desktop Entry]\nType=Application\nName=Tool\nExec=/bin/true\n' >"$tools/tool.desktop"
echo notes >"$tools/notes.txt"
echo plot >"$data/plot 1.eps"
# The viewer writes down its arguments and directory.
viewer="$tools/viewer"
cat >"$viewer" <<SCRIPT
#!/bin/sh
{ for a in "\$@"; do printf 'arg=%s\n' "\$a"; done; printf 'cwd=%s\n' "\$(pwd)"; } >"$records/viewer.tmp"
mv "$records/viewer.tmp" "$records/viewer"
SCRIPT
chmod +x "$viewer"
store_set Applications APP01 "1;$viewer;Viewer;$viewer"

start_program

# Add: the dialog, taken to the tools, lists the script and the desktop
# entry under the description the program always gave; Cancel adds nothing.
xdotool windowactivate --sync "$WINDOW" >/dev/null 2>&1 || true
xdotool key --clearmodifiers alt+o
sleep 0.5
xdotool key a
dialog=$(open_dialog) || fail "the file dialog did not open"
xdotool windowactivate --sync "$dialog" >/dev/null 2>&1 || true
sleep 0.5
xdotool type --delay 30 "$tools/"
xdotool key Return
# The detail view tells a screen reader every row it lists.
wait_tree 'table cell\|run-me'
check "the filter reads as it always did" \
    "$(grep -c -x -F 'combo box|Applications (*.exe;*.bat;*.com)' "$E2E_OUT/drops-tree.txt")" "1"
check "the desktop entry is listed" \
    "$(grep -c -x -F 'table cell|tool.desktop' "$E2E_OUT/drops-tree.txt")" "1"
check "the text file is not" "$(grep -c -F '|notes.txt' "$E2E_OUT/drops-tree.txt")" "0"
screenshot drops-add-dialog
cancel_dialog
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
for _ in $(seq $((E2E_TIMEOUT * 10))); do
    [ -f "$records/viewer" ] && break
    sleep 0.1
done
end_drag
check "a data file dropped on an entry is handed to it" "$(cat "$E2E_HOME/drag-action")" "copy"
check "started with the file, in the working directory" "$(cat "$records/viewer" 2>/dev/null)" \
    "$(printf 'arg=%s\ncwd=%s' "$data/plot 1.eps" "$E2E_START_DIR")"
check "the working directory is saved" "$(store_get DUROVOZ WorkingDir)" "$E2E_START_DIR"
check "nothing added" "$(store_get Applications APP02)" "<absent>"

drag "$tools/run-me" Viewer >"$E2E_HOME/drag-action"
for _ in $(seq $((E2E_TIMEOUT * 10))); do
    [ "$(store_get Applications APP02)" != "<absent>" ] && break
    sleep 0.1
done
end_drag
check "a program dropped on an entry is linked into the list" "$(cat "$E2E_HOME/drag-action")" "link"
check "added" "$(store_get Applications APP02)" "2;$tools/run-me;run-me;$tools/run-me"
wait_tree 'list item\|run-me'
screenshot drops-added
close_window
wait_exit
