# SPDX-License-Identifier: MIT
# Dragging the horizontal bar keeps the list heights to the next start; F1 on
# a selected tool opens its help file with the desktop's program for help
# files; About opens and closes twice. Screenshots of the main window in the
# four languages and of the About window, at 96 and at 192 dpi.

needs_atspi "the bars are found through it" || return 0

# window_shot <name> [id]: the framed window alone.
window_shot() {
    local left top width height
    read -r left top width height <<<"$(outer_geometry "${2:-$WINDOW}")"
    import -window root -crop "${width}x${height}+${left}+${top}" +repage "$E2E_OUT/$1.png"
    echo "screenshot: $E2E_OUT/$1.png"
}

# The program runs from a directory of its own, with a help file beside it
# whose name is in capitals.
program_dir="$E2E_HOME/program"
copy_program "$program_dir"
printf '?_\003\000help' >"$program_dir/TAVGRIE.HLP"
trap 'kill "$PROGRAM_PID" 2>/dev/null || true' EXIT

# The desktop's program for help files writes down what it was given.
mkdir -p "$XDG_DATA_HOME/applications" "$E2E_HOME/bin"
cat >"$E2E_HOME/bin/helpreader" <<SCRIPT
#!/bin/sh
printf '%s\n' "\$@" >"$E2E_HOME/helpreader.tmp" && mv "$E2E_HOME/helpreader.tmp" "$E2E_HOME/helpreader.args"
SCRIPT
chmod +x "$E2E_HOME/bin/helpreader"
cat >"$XDG_DATA_HOME/applications/helpreader.desktop" <<ENTRY
[Desktop Entry]
Type=Application
Name=Help reader
Exec=$E2E_HOME/bin/helpreader %f
MimeType=application/winhlp;
ENTRY
printf '[Default Applications]\napplication/winhlp=helpreader.desktop\n' >"$XDG_CONFIG_HOME/mimeapps.list"

# --- The horizontal bar: 1615 twips down, 3 pixels high at 96 dpi.
start_program
read -r bx by _ bh <<<"$(extents "Horizontal splitter")"
check "bar height" "$bh" "3"
x=$((bx + 40))
# Grabbed at its top edge and dragged 41 pixels (615 twips) down, past the
# bar's own height, so the pointer leaves the bar on the way.
xdotool mousemove "$x" "$by" mousedown 1 sleep 0.2 mousemove "$x" $((by + 20)) sleep 0.2 \
    mousemove "$x" $((by + 41)) sleep 0.2 mouseup 1
sleep 0.3
check "list heights saved at the release" \
    "$(store_get DUROVOZ DirlistHeight) $(store_get DUROVOZ FilelistHeight)" "1630 1630"
close_window
wait_exit

start_program
read -r _ dir_top _ dir_height <<<"$(extents "Directories")"
read -r _ file_top _ file_height <<<"$(extents "Data files")"
read -r _ list_top _ _ <<<"$(extents "Applications")"
# 1630 twips are 108.7 pixels; the application list starts below the file list.
check "directory list height after a restart" "$dir_height" "109"
check "file list height after a restart" "$file_height" "109"
check "application list below the lists" "$list_top" "$((file_top + 109))"

# --- Help on a selected tool: TAVGri is the third entry.
read -r lx ly lw lh <<<"$(extents "Applications")"
xdotool mousemove $((lx + lw - 5)) $((ly + lh - 5)) click 1
xdotool key Home Right Right
sleep 0.2
xdotool key F1
for _ in $(seq 50); do [ -f "$E2E_HOME/helpreader.args" ] && break; sleep 0.1; done
check "help file handed to the desktop's program" "$(cat "$E2E_HOME/helpreader.args" 2>/dev/null)" \
    "$program_dir/TAVGRIE.HLP"

# --- About, twice: closed by its Ok button, then by the title bar's close box.
for round in 1 2; do
    menu_keys alt+h a
    about=$(wait_window '^DUROvoz$') || fail "About did not open (round $round)"
    sleep 0.3
    [ "$round" = 1 ] && window_shot about "$about"
    if [ "$round" = 1 ]; then
        xdotool key Return
    else
        close_window "$about"
    fi
    for _ in $(seq 50); do
        xdotool search --onlyvisible --name '^DUROvoz$' >/dev/null 2>&1 || break
        sleep 0.1
    done
    xdotool search --onlyvisible --name '^DUROvoz$' >/dev/null 2>&1 && fail "About stayed open (round $round)"
    echo "ok: About opened and closed (round $round)"
done
kill -0 "$PROGRAM_PID" || fail "the program ended with About"
close_window
wait_exit

# --- The window in each language.
for language in 0:french 1000:english 3000:german 5000:dutch; do
    store_set Language Code "${language%%:*}"
    start_program
    window_shot "main-${language#*:}"
    close_window
    wait_exit
done

# --- At 192 dpi: twice the pixels, the same twips.
store_set Language Code 1000
QT_SCALE_FACTOR=2 start_program
read -r _ _ _ bh <<<"$(extents "Horizontal splitter")"
window_shot main-english-192dpi
menu_keys alt+h a
about=$(wait_window '^DUROvoz$') || fail "About did not open at 192 dpi"
sleep 0.3
window_shot about-192dpi "$about"
xdotool key Return
sleep 0.3
# Help with the entry the list starts on (TAV, no help file) says there is none.
xdotool windowactivate --sync "$WINDOW" key F1
message=$(wait_window '^Durovoz$') || fail "no message at 192 dpi"
sleep 0.3
window_shot message-192dpi "$message"
xdotool key Return
sleep 0.2
close_window
wait_exit
