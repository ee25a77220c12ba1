# SPDX-License-Identifier: MIT
# First start in English at the default size; closing saves the options and
# a second start restores them.

start_program
check "window title" "$(xdotool getwindowname "$WINDOW")" "TAV menu"
# 6900 x 5800 twips at 96 dpi, at the top-left corner.
check "outer geometry on first start" "$(outer_geometry)" "0 0 460 387"
screenshot startup-english
check "nothing stored before the end" "$(store_get Language Code)" "<absent>"

close_window
wait_exit
check "language saved" "$(store_get Language Code)" "1000"
check "working directory saved" "$(store_get DUROVOZ WorkingDir)" "$E2E_START_DIR"
check "top saved" "$(store_get DUROVOZ Top)" "0"
check "left saved" "$(store_get DUROVOZ Left)" "0"
check "width saved" "$(store_get DUROVOZ Width)" "6900"
check "height saved" "$(store_get DUROVOZ Height)" "5800"
check "store is private" "$(stat -c %a "$E2E_STORE")" "600"

# A second start restores a saved place, size and language.
mkdir -p "$E2E_HOME/data"
store_set DUROVOZ Top 1500
store_set DUROVOZ Left 3000
store_set DUROVOZ Width 9000
store_set DUROVOZ Height 7500
store_set DUROVOZ WorkingDir "$E2E_HOME/data"
store_set Language Code 3000
start_program
check "outer geometry restored" "$(outer_geometry)" "200 100 600 500"
screenshot startup-german
close_window
wait_exit
check "geometry kept" "$(store_get DUROVOZ Width) $(store_get DUROVOZ Height) $(store_get DUROVOZ Top) $(store_get DUROVOZ Left)" "9000 7500 1500 3000"
check "language kept" "$(store_get Language Code)" "3000"
check "working directory kept" "$(store_get DUROVOZ WorkingDir)" "$E2E_HOME/data"
