# SPDX-License-Identifier: MIT
# A directory that does not answer (a network mount whose server has gone):
# the window still maps and answers with the saved working directory in it,
# and says in the panel that the directory does not answer; the user goes
# elsewhere and back by the directory list and by Ctrl+L, and the window
# answers each time; ten visits leave no more than a few calls stuck, not
# one per visit; closing the window ends the program while calls are still
# held; once the directory answers again, going there lists its files.

needs_atspi || return 0
needs_stuck_fs || return 0

backing="$E2E_HOME/backing"
mnt="$E2E_HOME/mnt"
stuck="$mnt/stuck"
mkdir -p "$backing/stuck/inner" "$backing/answering"
echo 1 >"$backing/stuck/sample.deg"
echo 2 >"$backing/answering/answering.deg"

# The program first, then the file system: a held call may keep the
# mount busy until the process that made it has gone.
cleanup_stuck() {
    # The screen as the failure left it, before the program is ended.
    [ $? = 0 ] || import -window root "$E2E_OUT/failed-$E2E_SCENARIO-at-failure.png" 2>/dev/null || true
    stuck_fs_release
    if [ -n "${PROGRAM_PID:-}" ] && kill -0 "$PROGRAM_PID" 2>/dev/null; then
        kill "$PROGRAM_PID" 2>/dev/null || true
        for _ in $(seq $((E2E_TIMEOUT * 10))); do
            kill -0 "$PROGRAM_PID" 2>/dev/null || break
            sleep 0.1
        done
        kill -9 "$PROGRAM_PID" 2>/dev/null || true
    fi
    stuck_fs_unmount
}
trap cleanup_stuck EXIT
stuck_fs_mount "$backing" stuck "$mnt" --hold

store_set DUROVOZ WorkingDir "$stuck"
# Tall lists, so that every entry used here is on screen.
store_set DUROVOZ Height 9000
store_set DUROVOZ DirlistHeight 2700
store_set DUROVOZ FilelistHeight 2700

# says_not_answering: a screen reader reads a text in the window that names
# the stuck directory and says more than its path. The tree is read with a
# time limit, since a window that does not answer keeps a screen reader
# waiting too.
says_not_answering() {
    timeout 60 /usr/bin/python3 "$E2E_DIR/atspi_tree.py" durovoz >"$E2E_TREE" || return 1
    cut -d '|' -f 2- "$E2E_TREE" | grep -F "$stuck" | grep -q -v -x -F "$stuck"
}
says_nothing_of_it() {
    timeout 60 /usr/bin/python3 "$E2E_DIR/atspi_tree.py" durovoz >"$E2E_TREE" &&
        ! cut -d '|' -f 2- "$E2E_TREE" | grep -F "$stuck" | grep -q -v -x -F "$stuck"
}
# go_by_list <entry> <line shown there>: a double-click on the directory
# list's entry, then the window shows that line.
go_by_list() {
    double_click_at $(point "$1")
    wait_shown "$2"
}
# go_by_path_field <path>: Ctrl+L, the path typed over what the field
# holds, Enter.
go_by_path_field() {
    xdotool windowactivate --sync "$WINDOW" >/dev/null 2>&1 || true
    xdotool key ctrl+l
    wait_focus "text|Directory path"
    xdotool key ctrl+a
    xdotool type --delay 20 "$1"
    xdotool key Return
}

# (i) Started inside it: the window maps and its menu opens while the
# program is held in the file system; the panel says the directory does
# not answer.
start_program
wait_until "the program never asked the stuck directory" held_at_least 1
window_answers
held_at_least 1 || fail "the file system let the program go before the menu was tried"
echo "ok: the window maps and answers while $(held_calls) call(s) are held"
wait_until "the panel does not say that $stuck does not answer" says_not_answering
echo "ok: the panel says that the directory does not answer: $(grep -F "$stuck" "$E2E_TREE" | head -n1)"
screenshot stuck-directory-start

# (ii) Elsewhere by the directory list: the panel still shows where the
# program started, so up to the home directory, into the mount, then into
# its other directory, whose file shows.
go_by_list "$(basename "$E2E_HOME")" "list item|mnt"
go_by_list mnt "list item|answering"
go_by_list answering "list item|answering.deg"
window_answers
echo "ok: another directory by the directory list while held"

# (iii) Into it again by the directory list, and by Ctrl+L from elsewhere.
go_by_list mnt "list item|stuck"
double_click_at $(point stuck)
window_answers
wait_until "the panel does not say that $stuck does not answer (directory list)" says_not_answering
echo "ok: into the stuck directory by the directory list, the window answers"
go_by_path_field "$mnt/answering"
wait_shown "list item|answering.deg"
window_answers
go_by_path_field "$stuck"
window_answers
wait_until "the panel does not say that $stuck does not answer (Ctrl+L)" says_not_answering
echo "ok: into the stuck directory by Ctrl+L, the window answers"
screenshot stuck-directory-path-field

# (iv) Ten visits, each back to the mount in between: a directory that
# does not answer is asked again on each visit, but what is left blocked
# is one call or so for the directory, not one per visit.
go_by_list mnt "list item|stuck"
for visit in $(seq 10); do
    double_click_at $(point stuck)
    wait_until "visit $visit: the panel does not say that $stuck does not answer" says_not_answering
    go_by_list mnt "list item|stuck"
    wait_until "visit $visit: the panel still speaks of $stuck on the mount" says_nothing_of_it
done
wait_idle "$PROGRAM_PID"
calls=$(held_calls)
threads=$(blocked_threads "$PROGRAM_PID")
echo "figure: after ten visits $calls call(s) held, $threads thread(s) of the program blocked in the file system"
[ "$calls" -le 3 ] || fail "ten visits left $calls calls held"
[ "$threads" -le 3 ] || fail "ten visits left $threads threads blocked"
echo "ok: ten visits leave few calls held"
window_answers

# (v) Closing the window ends the program at once, the calls still held.
# Its thread held in the file system is the kernel's to end: a FUSE call
# already sent waits for its answer even when the process is killed, so the
# process stays a zombie until then. The program itself has ended when its
# main thread has (the process is gone, or a zombie).
program_ended() {
    [ ! -e "/proc/$PROGRAM_PID" ] || [ "$(cut -d ' ' -f 3 "/proc/$PROGRAM_PID/stat" 2>/dev/null)" = Z ]
}
held_at_least 1 || fail "nothing is held any more before the close"
close_window
wait_until "the program did not end" program_ended
held_at_least 1 || fail "the file system let go before the program ended"
echo "ok: the program ends while $(held_calls) call(s) are held"


# (vi) The share back (the file system mounted anew, answering): the
# directory shows its files as usual. Unmounting ends the call the ended
# program's thread still waited in, and with it the process.
stuck_fs_unmount
wait "$PROGRAM_PID" 2>/dev/null || true
stuck_fs_mount "$backing" stuck "$mnt" --hold
stuck_fs_release
store_set DUROVOZ WorkingDir "$mnt/answering"
start_program
wait_shown "list item|answering.deg"
go_by_path_field "$stuck"
wait_shown "list item|sample.deg"
wait_shown "list item|inner"
says_nothing_of_it || fail "the panel still says that $stuck does not answer"
echo "ok: released, the directory lists its files"
screenshot stuck-directory-released
close_window
wait_exit
