# SPDX-License-Identifier: MIT
# Launching from the application list and the panel's commands: the list
# reached with Tab and Enter starting the first tool, a tool started in the
# chosen directory, the editor handed a data file, a missing
# program explained, a data file opened with its registered program, F5.

needs_atspi || return 0

mkdir -p "$E2E_HOME/suite" "$E2E_HOME/program"

# The suite's main program on PATH; the editor beside our own program, in
# another letter case; the desktop's viewer registered for PostScript.
recorder "$E2E_HOME/suite/TAV.EXE" tav
export PATH="$E2E_HOME/suite:$PATH"
copy_program "$E2E_HOME/program"
recorder "$E2E_HOME/program/dareziv.exe" editor
recorder "$E2E_HOME/program/viewer" viewer
mkdir -p "$XDG_DATA_HOME/applications"
printf '[Desktop Entry]\nType=Application\nName=Viewer\nExec=%s %%F\nMimeType=application/postscript;\n' \
    "$E2E_HOME/program/viewer" >"$XDG_DATA_HOME/applications/viewer.desktop"
printf '[Default Applications]\napplication/postscript=viewer.desktop\n' >"$XDG_CONFIG_HOME/mimeapps.list"

work="$E2E_HOME/work"
mkdir -p "$work/chosen"
echo "1 2 3" >"$work/chosen/sample.deg"
printf '%%!PS-Adobe-3.0\n' >"$work/chosen/plot.eps"
store_set DUROVOZ WorkingDir "$work"
# Tall lists, so that every entry used here is on screen.
store_set DUROVOZ Height 9000
store_set DUROVOZ DirlistHeight 2700
store_set DUROVOZ FilelistHeight 2700
start_program

# From the start, Tab through the window until the application list has
# the focus; Enter starts the first tool in the working directory. Each Tab
# waits for the focus to have moved, so that none goes past the list.
xdotool windowactivate --sync "$WINDOW" >/dev/null 2>&1 || true
tab_to '^list\|Applications$'
echo "ok: Tab reaches the application list"
xdotool key Return
check "Enter starts the first tool in the working directory" "$(wait_record tav)" "cwd=$work"
rm "$E2E_RECORDS/tav"

# Choose a directory in the panel, then double-click TAV.
double_click_at $(point chosen)
point sample.deg >/dev/null
check "nothing saved by navigating" "$(store_get DUROVOZ WorkingDir)" "$work"
double_click_at $(point TAV)
check "TAV started in the chosen directory" "$(wait_record tav)" "cwd=$work/chosen"
check "working directory saved by the launch" "$(store_get DUROVOZ WorkingDir)" "$work/chosen"

# Select a data file, then Enter on the editor.
click_at $(point sample.deg)
click_at $(point DAReziv)
xdotool key Return
check "editor handed the data file" "$(wait_record editor | tr '\n' '|')" \
    "arg=$work/chosen/sample.deg|cwd=$work/chosen|"

# A program that is nowhere: two boxes, the second with PATH.
double_click_at $(point TAVGri)
wait_text "An error occured when launching the application"
wait_text "TAVGri.exe  ("
screenshot launch-failure-first
xdotool key Return
wait_text "Actual PATH is: $PATH"
echo "ok: two boxes for a missing program"
screenshot launch-failure-second
xdotool key Return
wait_gone "Actual PATH is: "

# A data file opens with the program registered for its type.
double_click_at $(point plot.eps)
check "registered program handed the data file" "$(wait_record viewer | head -n1)" \
    "arg=$work/chosen/plot.eps"

# F5 lists a file created since.
echo data >"$work/chosen/later.prn"
xdotool windowactivate --sync "$WINDOW" key F5
point later.prn >/dev/null
echo "ok: F5 lists a new file"
screenshot launch-panel

close_window
wait_exit
