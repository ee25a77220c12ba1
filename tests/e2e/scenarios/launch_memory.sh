# SPDX-License-Identifier: MIT
# Each directory remembers its last launch: TAVConv started in alpha on
# x.prn, TAV in beta; back in alpha, TAVConv and x.prn are highlighted
# again and nothing starts; with x.prn deleted meanwhile, TAVConv alone.
# The entry's recent files list x.prn, and the desktop's recently used
# list has it.

needs_atspi || return 0

mkdir -p "$E2E_HOME/suite"
recorder "$E2E_HOME/suite/TAV.EXE" tav
recorder "$E2E_HOME/suite/TAVConv.exe" conv
export PATH="$E2E_HOME/suite:$PATH"
work="$E2E_HOME/work"
mkdir -p "$work/alpha" "$work/beta"
for name in w.prn x.prn y.prn; do
    : >"$work/alpha/$name"
    : >"$work/beta/$name"
done
store_set DUROVOZ WorkingDir "$work"
store_set DUROVOZ Height 9000
store_set DUROVOZ DirlistHeight 2700
store_set DUROVOZ FilelistHeight 2700
start_program
xdotool windowactivate --sync "$WINDOW" >/dev/null 2>&1 || true

# go_to <directory>: through the path field (Ctrl+L), as a user types it.
go_to() {
    xdotool key ctrl+l
    wait_focus "text|Directory path"
    xdotool key ctrl+a
    xdotool type --delay 20 "$1"
    xdotool key Return
}

double_click_at $(point alpha)
click_at $(point x.prn)
click_at $(point TAVConv)
xdotool key Return
check "TAVConv started in alpha" "$(wait_record conv)" "cwd=$work/alpha"
rm "$E2E_RECORDS/conv"

go_to "$work/beta"
click_at $(point w.prn)
click_at $(point TAV)
xdotool key Return
check "TAV started in beta" "$(wait_record tav)" "cwd=$work/beta"
rm "$E2E_RECORDS/tav"

go_to "$work/alpha"
wait_selected "list item|TAVConv"
wait_selected "list item|x.prn"
not_selected "list item|TAV" || fail "TAV still highlighted in alpha"
[ ! -e "$E2E_RECORDS/conv" ] && [ ! -e "$E2E_RECORDS/tav" ] || fail "a tool started by itself"
echo "ok: back in alpha, TAVConv and x.prn are highlighted, nothing started"
screenshot launch-memory-returned

# Back in beta, its own; x.prn deleted meanwhile: TAVConv alone in alpha.
go_to "$work/beta"
wait_selected "list item|TAV"
wait_selected "list item|w.prn"
rm "$work/alpha/x.prn"
go_to "$work/alpha"
wait_selected "list item|TAVConv"
point y.prn >/dev/null
for name in w.prn x.prn y.prn; do
    not_selected "list item|$name" || fail "$name highlighted although x.prn is gone"
done
echo "ok: with x.prn deleted, TAVConv alone is highlighted"

grep -q "$work/alpha/x.prn" "$XDG_DATA_HOME/recently-used.xbel" ||
    fail "x.prn is not in the desktop's recently used files"
echo "ok: the desktop's recently used files have x.prn"

close_window
wait_exit
