# SPDX-License-Identifier: MIT
# A program added through the file dialog is listed last with its icon,
# renamed in place with F2 (the Return that ends the edit starts nothing;
# the next one starts the program), found again under its new name after a
# restart, and gone after it is removed and the program restarted.

tools="$E2E_HOME/tools"
mkdir -p "$tools" "$XDG_DATA_HOME/applications"
program="$tools/viewer"
# The program writes down each start.
starts="$E2E_HOME/viewer-starts"
: >"$starts"
printf '#!/bin/sh\necho started >>"%s"\n' "$starts" >"$program"
chmod +x "$program"
# The desktop knows the program by an entry with its own icon.
convert -size 32x32 xc:orange "$tools/viewer.png"
printf '[Desktop Entry]\nType=Application\nName=Viewer\nExec=%s\nIcon=%s\n' \
    "$program" "$tools/viewer.png" >"$XDG_DATA_HOME/applications/viewer.desktop"

# The texts of the application list's items, in order, as a screen reader
# reads them. A program that has just ended may still be registered for a
# moment, so an empty answer is asked again.
application_items() {
    local items
    for _ in $(seq 20); do
        items=$(tree |
            tee "$E2E_OUT/catalogue-tree.txt" |
            awk -F'|' '/^list\|Applications$/ {inside = 1; next}
                       inside && /^list item\|/ {print $2; next}
                       inside {exit}') || items=""
        [ -n "$items" ] && break
        sleep 0.5
    done
    echo "$items"
}

# Gives the application list the keyboard focus and selects its last item.
select_last_application() {
    xdotool windowactivate --sync "$WINDOW" >/dev/null 2>&1 || true
    xdotool mousemove --window "$WINDOW" 8 200 click 1
    sleep 0.3
    # The first key only makes the first item current; the second goes to the end.
    xdotool key End
    sleep 0.3
    xdotool key End
    sleep 0.3
}

# viewer_starts <at least>: how often the program was started, once it has
# been started at least that often and no start of it is still running.
viewer_starts() {
    for _ in $(seq $((E2E_TIMEOUT * 10))); do
        [ "$(wc -l <"$starts")" -ge "$1" ] && ! pgrep -f -- "$program" >/dev/null && break
        sleep 0.1
    done
    wc -l <"$starts"
}

atspi=1
have_atspi || atspi=0

start_program
add_dialog >/dev/null
xdotool type --delay 30 "$program"
sleep 0.3
xdotool key Return
wait_stored Applications APP01 "1;$program;$program;$program"
check "added under the first number" "$(store_get Applications APP01)" "1;$program;$program;$program"
if [ $atspi = 1 ]; then
    check "listed last" "$(application_items | tail -n1)" "$program"
    check "after the six tools" "$(application_items | wc -l)" "7"
fi
screenshot catalogue-added

select_last_application
xdotool key F2
sleep 0.5
xdotool key ctrl+a
xdotool type --delay 30 "Viewer"
xdotool key Return
wait_stored Applications APP01 "1;$program;Viewer;$program"
check "renamed in the store" "$(store_get Applications APP01)" "1;$program;Viewer;$program"
# A second Return, now on the list, starts the program: a start by the
# first one would have come before it.
xdotool key Return
check "the Return that ended the edit started nothing" "$(viewer_starts 1)" "1"
close_window
wait_exit

start_program
if [ $atspi = 1 ]; then
    check "found under its new name" "$(application_items | tail -n1)" "Viewer"
fi
screenshot catalogue-renamed
select_last_application
menu_keys alt+o v
wait_stored Applications APP01 "<absent>"
check "removed from the store" "$(store_get Applications APP01)" "<absent>"
close_window
wait_exit

start_program
if [ $atspi = 1 ]; then
    check "gone after a restart" "$(application_items | tr '\n' ' ')" "TAV DAReziv TAVGri TAVConv TAVTabl ZAVerodu "
fi
check "no record left" "$(store_sql "SELECT count(*) FROM settings WHERE section = 'APPLICATIONS'")" "0"
screenshot catalogue-removed
close_window
wait_exit
