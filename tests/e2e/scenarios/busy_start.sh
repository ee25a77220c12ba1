# SPDX-License-Identifier: MIT
# A start while another process holds the settings store's lock: the
# window maps without waiting for it; once the lock goes, the stored
# language (German) and working directory are applied, and the store still
# holds them after the exit: nothing stored is overwritten by a default.

needs_atspi || return 0

saved="$E2E_HOME/saved"
mkdir -p "$saved/only-in-saved"
echo 1 >"$saved/saved.deg"
store_set DUROVOZ WorkingDir "$saved"
store_set Language Code 3000

cleanup_busy() {
    # The screen as the failure left it, before the program is ended.
    [ $? = 0 ] || import -window root "$E2E_OUT/failed-$E2E_SCENARIO-at-failure.png" 2>/dev/null || true
    store_lock_release
    if [ -n "${PROGRAM_PID:-}" ]; then kill "$PROGRAM_PID" 2>/dev/null || true; fi
}
trap cleanup_busy EXIT

store_lock_take
start_program
store_locked || fail "the lock was let go before the window mapped"
echo "ok: the window maps while another process holds the store"
window_answers
store_lock_release

# German once the store answers: the working-directory label and the
# Options menu's caption, as a screen reader reads them.
wait_tree 'label\|Arbeitsverzeichnis'
wait_tree 'menu item\|Optionen'
echo "ok: the stored language is applied once the store answers"
wait_shown "list item|only-in-saved"
wait_shown "list item|saved.deg"
echo "ok: the stored working directory is applied once the store answers"
screenshot busy-start-german

close_window
wait_exit
check "the language is still German" "$(store_get Language Code)" "3000"
check "the working directory is still the saved one" "$(store_get DUROVOZ WorkingDir)" "$saved"
