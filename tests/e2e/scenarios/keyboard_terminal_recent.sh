# SPDX-License-Identifier: MIT
# The panel from the keyboard: Tab goes drive selector, directories, data
# files, applications; the focused directory list shows a frame; the Menu
# key and Shift+F10 pop up the directory list's menu at the highlighted
# entry, whose "Open a terminal here" starts $TERMINAL there; Enter opens a
# data file. Ctrl+L takes a typed path; the recent working directories are
# in the File menu after a restart. Without any terminal, a message says so.

needs_atspi || return 0

mkdir -p "$E2E_HOME/bin"
# A terminal that writes down its arguments and the directory it started in.
recorder "$E2E_HOME/bin/fake-terminal" terminal
export TERMINAL="$E2E_HOME/bin/fake-terminal"
# The desktop's viewer for PostScript, for Enter on a data file.
recorder "$E2E_HOME/bin/viewer" viewer
mkdir -p "$XDG_DATA_HOME/applications"
printf '[Desktop Entry]\nType=Application\nName=Viewer\nExec=%s %%F\nMimeType=application/postscript;\n' \
    "$E2E_HOME/bin/viewer" >"$XDG_DATA_HOME/applications/viewer.desktop"
printf '[Default Applications]\napplication/postscript=viewer.desktop\n' >"$XDG_CONFIG_HOME/mimeapps.list"

work="$E2E_HOME/work"
mkdir -p "$work/alpha" "$work/beta" "$work/gamma"
printf '%%!PS-Adobe-3.0\n' >"$work/plot.eps"
store_set DUROVOZ WorkingDir "$work"
store_set DUROVOZ Height 9000
store_set DUROVOZ DirlistHeight 2700
store_set DUROVOZ FilelistHeight 2700
store_set DUROVOZ RecentDirs "$work/beta
$E2E_HOME/gone"
start_program
xdotool windowactivate --sync "$WINDOW" >/dev/null 2>&1 || true
# The pointer out of the way: pop-ups asked for from the keyboard do not go there.
xdotool mousemove --sync 1270 790

# Tab round the window, from the drive selector.
tab_to '^combo box\|'
list_box=$(extents Directories)
read -r lx ly lw lh <<<"$list_box"
import -window root -crop "${lw}x${lh}+${lx}+${ly}" "$E2E_OUT/directories-unfocused.png"
for next in "list|Directories" "list|Data files" "list|Applications"; do
    xdotool key Tab
    wait_focus "$next"
    echo "ok: Tab reaches $next"
done
xdotool key Tab
drive_focused() { focused_now | grep -q '^combo box|'; }
wait_until "Tab does not come round to the drive selector" drive_focused
echo "ok: Tab comes round to the drive selector"
xdotool key Tab
wait_focus "list|Directories"

# The focused directory list is framed: a good part of its outline changes
# (as soon as it is drawn).
for _ in $(seq 20); do
    import -window root -crop "${lw}x${lh}+${lx}+${ly}" "$E2E_OUT/directories-focused.png"
    changed=$(compare -metric AE -fuzz 25% "$E2E_OUT/directories-unfocused.png" \
        "$E2E_OUT/directories-focused.png" null: 2>&1 || true)
    changed=${changed%% *}
    changed=${changed%.*}
    [ "$changed" -ge $((lw + lh)) ] && break
    sleep 0.2
done
[ "$changed" -ge $((lw + lh)) ] || fail "the focused directory list shows no frame ($changed pixels change)"
echo "ok: the focused directory list is framed ($changed pixels)"

# Down to beta; the Menu key pops the menu up below it; its key letter
# opens the terminal there.
xdotool key Down Down
wait_focus "list item|beta"
xdotool key Menu
popup=$(other_window) || fail "the Menu key shows no pop-up"
read -r bx by bw bh <<<"$(extents beta)"
eval "$(xdotool getwindowgeometry --shell "$popup")"
[ "$X" -ge "$bx" ] && [ "$X" -lt $((bx + bw)) ] && [ $((Y - by - bh)) -le 2 ] && [ $((by + bh - Y)) -le 2 ] ||
    fail "the pop-up is at $X,$Y, not below beta ($bx,$by ${bw}x$bh)"
echo "ok: the Menu key pops the menu up below the highlighted entry"
screenshot keyboard-popup
xdotool key t
check "the terminal starts in the highlighted directory, with no argument" \
    "$(wait_record terminal | tr '\n' '|')" "cwd=$work/beta|"
rm "$E2E_RECORDS/terminal"
wait_no_other_window

# Shift+F10, then the arrows to the same command.
xdotool key Up
wait_focus "list item|alpha"
xdotool key shift+F10
other_window >/dev/null || fail "Shift+F10 shows no pop-up"
xdotool key Down Down Return
check "Shift+F10 and the arrows open the terminal" "$(wait_record terminal)" "cwd=$work/alpha"
rm "$E2E_RECORDS/terminal"
wait_no_other_window
check "highlighting chose nothing" "$(store_get DUROVOZ WorkingDir)" "$work"

# Enter on the data file opens it with its program.
xdotool key Tab
wait_focus "list|Data files"
xdotool key Return
check "Enter opens the data file" "$(wait_record viewer | head -n1)" "arg=$work/plot.eps"

# Ctrl+L: a path that is not there is explained and changes nothing; a
# good one sets the panel.
xdotool key ctrl+l
wait_focus "text|Directory path"
xdotool type --delay 20 "$work/missing"
xdotool key Return
wait_text "There is no directory $work/missing"
screenshot path-field-refused
xdotool key Return
wait_focus "text|Directory path"
xdotool key ctrl+a
xdotool type --delay 20 "$work/gamma"
xdotool key Return
wait_focus "list|Data files"
screenshot path-field-done
close_window
wait_exit
check "the typed directory is the working directory" "$(store_get DUROVOZ WorkingDir)" "$work/gamma"

# After a restart the File menu lists the recent directories, newest first.
start_program
xdotool windowactivate --sync "$WINDOW" >/dev/null 2>&1 || true
xdotool key alt+f
other_window >/dev/null || fail "Alt+F opens no menu"
xdotool key r
wait_text "menu item|1 $work/gamma"
wait_text "menu item|2 $work/beta"
wait_text "menu item|3 $E2E_HOME/gone"
screenshot recent-directories
xdotool key 2
wait_no_other_window
close_window
wait_exit
check "a recent directory chosen from the File menu" "$(store_get DUROVOZ WorkingDir)" "$work/beta"

# No terminal anywhere: neither TERMINAL, x-terminal-emulator nor a
# desktop entry. The pop-up's command says so.
real_program=$DUROVOZ
mkdir -p "$E2E_HOME/empty/bin" "$E2E_HOME/empty/data"
cat >"$E2E_HOME/bin/durovoz" <<SCRIPT
#!/bin/sh
exec env -u TERMINAL PATH="$E2E_HOME/empty/bin" XDG_DATA_DIRS="$E2E_HOME/empty/data" "$real_program"
SCRIPT
chmod +x "$E2E_HOME/bin/durovoz"
DUROVOZ="$E2E_HOME/bin/durovoz"
start_program
xdotool windowactivate --sync "$WINDOW" >/dev/null 2>&1 || true
tab_to '^list\|Directories$'
xdotool key Menu
other_window >/dev/null || fail "the Menu key shows no pop-up"
xdotool key t
wait_text "No terminal was found, so $work/beta cannot be opened in one."
screenshot no-terminal
xdotool key Return
close_window
wait_exit
DUROVOZ=$real_program
