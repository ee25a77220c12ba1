# SPDX-License-Identifier: MIT
# The command line: "durovoz DIR" opens the panel on DIR over the saved
# directory and saves DIR at the exit; a missing directory or --version
# ends at once without touching the store.

needs_atspi || return 0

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
start_program "../given dir"
wait_shown "list item|given dir"
wait_shown "list item|only-in-given"
wait_shown "list item|sample.deg"
not_shown "list item|only-in-saved" || fail "'list item|only-in-saved' is on screen"
echo "ok: the panel is on the directory given"
screenshot command-line-directory
check "nothing saved before the exit" "$(store_get DUROVOZ WorkingDir)" "$saved"
close_window
wait_exit
check "the directory given is saved at the exit" "$(store_get DUROVOZ WorkingDir)" "$given"

# The next start without an argument restores it.
start_program
wait_shown "list item|only-in-given"
echo "ok: restored at the next start"
close_window
wait_exit

# ":x" names a directory of the current one, never one of Qt's resources.
mkdir -p "$E2E_START_DIR/:x/only-in-colon"
start_program ":x"
wait_shown "list item|only-in-colon"
echo "ok: ':x' opens ./:x"
close_window
wait_exit
check "':x' is saved as the directory it names" "$(store_get DUROVOZ WorkingDir)" \
    "$E2E_START_DIR/:x"
