# SPDX-License-Identifier: MIT
# The command line: "durovoz DIR" opens the panel on DIR over the saved
# directory and saves DIR at the exit; a missing directory or --version
# ends at once without touching the store.

if ! /usr/bin/python3 -c 'import pyatspi' 2>/dev/null; then
    echo "skipped: python3-pyatspi is not installed"
    return 0
fi
e2e_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# wait_text <text>: waits until a screen reader can read <text> in the program.
wait_text() {
    for _ in $(seq 10); do
        /usr/bin/python3 "$e2e_dir/atspi_tree.py" durovoz | grep -q -x -F "$1" && return 0
        sleep 0.5
    done
    fail "no '$1' on screen"
}
# absent_text <text>: a screen reader cannot read <text> in the program.
absent_text() {
    ! /usr/bin/python3 "$e2e_dir/atspi_tree.py" durovoz | grep -q -x -F "$1" || fail "'$1' is on screen"
}
# start_with <argument>...: starts DURovoz in $E2E_START_DIR with those arguments.
start_with() {
    (cd "$E2E_START_DIR" && exec "$DUROVOZ" "$@" >>"$E2E_OUT/program.log" 2>&1) &
    PROGRAM_PID=$!
    echo "$PROGRAM_PID" >>"$E2E_WORK/programs"
    WINDOW=$(main_window) || fail "the main window did not appear"
    sleep 0.5
}

saved="$E2E_HOME/saved"
given="$E2E_HOME/given dir"
mkdir -p "$saved/only-in-saved" "$given/only-in-given"
echo "1 2 3" >"$given/sample.deg"
store_set DUROVOZ WorkingDir "$saved"
before=$(sqlite3 "$E2E_STORE" .dump)

# --version and a missing directory end at once, even with a display,
# and leave the store as it was.
version=$("$DUROVOZ" --version)
grep -q -x -E 'DURovoz [0-9]+\.[0-9]+\.[0-9]+' <<<"$version" || fail "--version printed '$version'"
echo "ok: --version"
status=0
message=$("$DUROVOZ" /no/such/dir 2>&1 >/dev/null) || status=$?
check "a missing directory is refused" "$status $message" \
    "2 durovoz: cannot open directory '/no/such/dir': No such file or directory"
check "the store is untouched" "$(sqlite3 "$E2E_STORE" .dump)" "$before"

# A relative directory, taken from the current one, wins over the saved one.
start_with "../given dir"
wait_text "list item|given dir"
wait_text "list item|only-in-given"
wait_text "list item|sample.deg"
absent_text "list item|only-in-saved"
echo "ok: the panel is on the directory given"
screenshot command-line-directory
check "nothing saved before the exit" "$(store_get DUROVOZ WorkingDir)" "$saved"
close_window
wait_exit
check "the directory given is saved at the exit" "$(store_get DUROVOZ WorkingDir)" "$given"

# The next start without an argument restores it.
start_program
wait_text "list item|only-in-given"
echo "ok: restored at the next start"
close_window
wait_exit
