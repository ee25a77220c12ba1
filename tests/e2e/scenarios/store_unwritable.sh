# SPDX-License-Identifier: MIT
# A launch never waits for the settings store: with the settings folder
# made unwritable three ways (a read-only bind mount, a full file system,
# another process holding the store's lock), TAV double-clicked after a
# directory was chosen starts there at once, the window answers and shows
# no launch failure box; where the store cannot be written it still holds
# the directory it held, and once the lock goes it holds the new one.

needs_atspi || return 0

mkdir -p "$E2E_HOME/suite"
recorder "$E2E_HOME/suite/TAV.EXE" tav
export PATH="$E2E_HOME/suite:$PATH"

first="$E2E_HOME/first"
chosen="$first/chosen"
mkdir -p "$chosen"
echo 1 >"$chosen/chosen.deg"
store_set DUROVOZ WorkingDir "$first"
# Tall lists, so that every entry used here is on screen.
store_set DUROVOZ Height 9000
store_set DUROVOZ DirlistHeight 2700
store_set DUROVOZ FilelistHeight 2700
folder=$(dirname "$E2E_STORE")
# The store as seeded, put back before each case.
cp -a "$folder" "$E2E_HOME/seeded"

mounted=""
cleanup_unwritable() {
    # The screen as the failure left it, before the program is ended.
    [ $? = 0 ] || import -window root "$E2E_OUT/failed-$E2E_SCENARIO-at-failure.png" 2>/dev/null || true
    store_lock_release
    if [ -n "${PROGRAM_PID:-}" ]; then kill "$PROGRAM_PID" 2>/dev/null || true; fi
    if [ -n "$mounted" ]; then umount "$folder" 2>/dev/null || umount -l "$folder" 2>/dev/null || true; fi
}
trap cleanup_unwritable EXIT

# fresh_store: the settings folder as seeded, on the ordinary file system.
fresh_store() {
    rm -rf "$folder"
    cp -a "$E2E_HOME/seeded" "$folder"
}

# launch_in_chosen: the panel to the chosen directory, then a double-click
# on TAV; it starts there, and the window answers with no box shown.
launch_in_chosen() {
    start_program
    wait_shown "list item|chosen"
    double_click_at $(point chosen)
    wait_shown "list item|chosen.deg"
    [ "${1:-}" != lock ] || store_lock_take
    local clicked
    clicked=$(date +%s.%N)
    double_click_at $(point TAV)
    check "$1: TAV starts in the chosen directory" "$(wait_record tav)" "cwd=$chosen"
    # A figure, never a test: from the double-click to the record TAV wrote.
    echo "figure: $1: double-click to TAV running $(awk -v a="$clicked" -v b="$(stat -c %.9Y "$E2E_RECORDS/tav")" \
        'BEGIN { printf "%.0f", (b - a) * 1000 }') ms"
    rm "$E2E_RECORDS/tav"
    wait_idle "$PROGRAM_PID"
    no_other_window || fail "$1: a box is shown after the launch"
    not_showing "An error occured when launching the application" ||
        fail "$1: a launch failure is reported"
    window_answers
    echo "ok: $1: the window answers after the launch, no box shown"
}

# --- A read-only bind mount over the settings folder (as root).
fresh_store
if mount --bind "$folder" "$folder" 2>/dev/null; then
    mounted=1
    mount -o remount,bind,ro "$folder" || fail "the bind mount could not be made read-only"
    launch_in_chosen read-only
    check "read-only: the store still holds the first directory" \
        "$(store_get DUROVOZ WorkingDir)" "$first"
    screenshot store-read-only
    close_window
    wait_exit
    check "read-only: still the first directory after the exit" \
        "$(store_get DUROVOZ WorkingDir)" "$first"
    umount "$folder"
    mounted=""
else
    echo "skipped: read-only: the settings folder cannot be bind-mounted here (root needed)"
fi

# --- A full file system: a small tmpfs holding the store, filled up.
fresh_store
if mount -t tmpfs -o size=512k,mode=700 tmpfs "$folder" 2>/dev/null; then
    mounted=1
    cp -a "$E2E_HOME/seeded/." "$folder/"
    dd if=/dev/zero of="$folder/filler" bs=4096 2>/dev/null || true
    [ "$(df --output=avail "$folder" | tail -n1 | tr -d ' ')" = 0 ] ||
        fail "the settings folder's file system is not full"
    launch_in_chosen full
    check "full: the store still holds the first directory" \
        "$(store_get DUROVOZ WorkingDir)" "$first"
    screenshot store-full
    close_window
    wait_exit
    check "full: still the first directory after the exit" \
        "$(store_get DUROVOZ WorkingDir)" "$first"
    umount "$folder"
    mounted=""
else
    echo "skipped: full: no tmpfs can be mounted here (root needed)"
fi

# --- Another process holds the store's lock from just before the launch
# until after it; once it lets go, the launch's directory is written.
fresh_store
launch_in_chosen lock
store_locked || fail "lock: the lock was let go before the launch was checked"
store_lock_release
wait_stored DUROVOZ WorkingDir "$chosen"
check "lock: the chosen directory is written once the lock goes" \
    "$(store_get DUROVOZ WorkingDir)" "$chosen"
close_window
wait_exit
