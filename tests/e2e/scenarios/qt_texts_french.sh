# SPDX-License-Identifier: MIT
# Qt's own texts follow the language: after switching to French, Add's file
# dialog is titled and buttoned in French ("Ouvrir", "Annuler"), as a screen
# reader reads it; Cancel adds nothing. The next start, restored in French,
# shows the dialog in French again.

needs_atspi || return 0

store_set Language Code 1000
start_program

# Options > Language > French.
menu_keys alt+o l f
wait_tree 'label\|Répertoire de travail'

add_dialog Ouvrir >/dev/null
wait_tree 'push button\|Annuler'
check "the dialog's Cancel is Qt's French" \
    "$(grep -c -x -F 'push button|Annuler' "$E2E_TREE")" "1"
check "no button is left in English" \
    "$(grep -c -x -E 'push button\|(Cancel|Open)' "$E2E_TREE")" "0"
screenshot file-dialog-fr
cancel_dialog '^Ouvrir$'
check "Cancel added nothing" "$(store_get Applications APP01)" "<absent>"

close_window
wait_exit
check "French is kept" "$(store_get Language Code)" "0"

# Restored at the start: Qt's texts are French before any switch.
start_program
add_dialog Ouvrir >/dev/null
wait_tree 'push button\|Annuler'
echo "ok: the restored language speaks in the file dialog"
cancel_dialog '^Ouvrir$'
close_window
wait_exit
