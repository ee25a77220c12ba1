# SPDX-License-Identifier: MIT
# A screen reader finds the window, its menus and every list and bar by
# name, and the keyboard starts on the application list.

needs_atspi || return 0

start_program
seen=$(tree) || fail "no accessible tree"
echo "$seen" >"$E2E_OUT/accessible-tree.txt"
# A combo box reads out its current volume; the panel caption labels it.
for expected in "frame|TAV menu" "menu item|File" "menu item|Exit" "menu item|Options" \
    "menu item|Help" "combo box|" \
    "list|Directories" "list|Data files" "list|Applications" "Horizontal splitter" \
    "Vertical splitter" "list item|TAV" "label|Working directory"; do
    grep -q -F "$expected" <<<"$seen" || fail "a screen reader does not see '$expected'"
    echo "ok: accessible $expected"
done
# The keyboard starts on the application list.
xdotool windowactivate --sync "$WINDOW" >/dev/null 2>&1 || true
wait_focus "list|Applications"
echo "ok: the keyboard starts on the application list"
close_window
wait_exit
