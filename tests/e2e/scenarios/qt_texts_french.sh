# SPDX-License-Identifier: MIT
# Qt's own texts follow the language: after switching to French, Add's file
# dialog is titled and buttoned in French ("Ouvrir", "Annuler"), as a screen
# reader reads it; Cancel adds nothing. The next start, restored in French,
# shows the dialog in French again.

if ! /usr/bin/python3 -c 'import pyatspi' 2>/dev/null; then
    echo "skipped: python3-pyatspi is not installed"
    return 0
fi
e2e_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

tree() { /usr/bin/python3 "$e2e_dir/atspi_tree.py" durovoz; }
# wait_tree <pattern>: waits until a line of the tree matches <pattern>.
wait_tree() {
    for _ in $(seq 20); do
        tree >"$E2E_OUT/qt-texts-tree.txt"
        grep -q -x -E "$1" "$E2E_OUT/qt-texts-tree.txt" && return 0
        sleep 0.5
    done
    fail "nothing on screen matches '$1'"
}
# dialog_titled <title>: the program's window of that title, once it shows.
dialog_titled() {
    for _ in $(seq $((E2E_TIMEOUT * 10))); do
        xdotool search --all --onlyvisible --pid "$PROGRAM_PID" --name "^$1\$" 2>/dev/null |
            head -n1 | grep . && return 0
        sleep 0.1
    done
    return 1
}
# cancel_dialog <title>: Escape until that dialog has gone.
cancel_dialog() {
    local tick
    for tick in $(seq $((E2E_TIMEOUT * 10))); do
        [ $((tick % 10)) = 1 ] && xdotool key Escape
        [ -z "$(xdotool search --all --onlyvisible --pid "$PROGRAM_PID" --name "^$1\$" 2>/dev/null)" ] &&
            return 0
        sleep 0.1
    done
    fail "the dialog '$1' stays open"
}
# add_dialog: Options > Add a custom application ("&A&jouter une application").
add_dialog() {
    xdotool windowactivate --sync "$WINDOW" >/dev/null 2>&1 || true
    xdotool key --clearmodifiers alt+o
    sleep 0.5
    xdotool key a
    dialog_titled Ouvrir || fail "no file dialog titled 'Ouvrir'"
}

store_set Language Code 1000
start_program

# Options > Language > French.
xdotool windowactivate --sync "$WINDOW" >/dev/null 2>&1 || true
xdotool key --clearmodifiers alt+o
sleep 0.5
xdotool key l
sleep 0.5
xdotool key f
wait_tree 'label\|Répertoire de travail'

dialog=$(add_dialog)
xdotool windowactivate --sync "$dialog" >/dev/null 2>&1 || true
wait_tree 'push button\|Annuler'
check "the dialog's Cancel is Qt's French" \
    "$(grep -c -x -F 'push button|Annuler' "$E2E_OUT/qt-texts-tree.txt")" "1"
check "no button is left in English" \
    "$(grep -c -x -E 'push button\|(Cancel|Open)' "$E2E_OUT/qt-texts-tree.txt")" "0"
screenshot file-dialog-fr
cancel_dialog Ouvrir
check "Cancel added nothing" "$(store_get Applications APP01)" "<absent>"

close_window
wait_exit
check "French is kept" "$(store_get Language Code)" "0"

# Restored at the start: Qt's texts are French before any switch.
start_program
add_dialog >/dev/null
wait_tree 'push button\|Annuler'
echo "ok: the restored language speaks in the file dialog"
cancel_dialog Ouvrir
close_window
wait_exit
