# SPDX-License-Identifier: MIT
# Lists that stay current while the program runs: a data file created or
# removed in the working directory comes and goes in the file list, a new
# subdirectory in the directory list, and removing the opened directory
# sends the panel to its parent. As root, where the program can be given a
# mount namespace of its own, a volume mounted and unmounted there comes
# and goes in the drive selector.

needs_atspi || return 0

work="$E2E_HOME/work"
mkdir -p "$work/sub"
echo 1 >"$work/first.deg"
echo 2 >"$work/sub/inner.deg"
store_set DUROVOZ WorkingDir "$work"
# Tall lists, so that every entry used here is on screen.
store_set DUROVOZ Height 9000
store_set DUROVOZ DirlistHeight 2700
store_set DUROVOZ FilelistHeight 2700

# As root the program gets a mount namespace of its own (the same process:
# unshare runs it in its place), so that the test can mount there and the
# machine's own mounts are left alone.
own_mounts=0
if [ "$(id -u)" = 0 ] && unshare --mount --propagation private true 2>/dev/null; then
    own_mounts=1
    real_program=$DUROVOZ
    DUROVOZ="$E2E_HOME/durovoz-own-mounts"
    printf '#!/bin/sh\nexec unshare --mount --propagation private "%s" "$@"\n' "$real_program" >"$DUROVOZ"
    chmod +x "$DUROVOZ"
fi
start_program
within "the working directory's data file is listed" shown "list item|first.deg"

echo 3 >"$work/new.deg"
within "a data file created is listed" shown "list item|new.deg"
rm "$work/new.deg"
within "a data file removed goes" not_shown "list item|new.deg"
mv "$work/first.deg" "$work/renamed.prn"
within "a data file renamed is listed by its new name" shown "list item|renamed.prn"
within "and no more by its old one" not_shown "list item|first.deg"
mkdir "$work/fresh"
within "a new subdirectory is listed" shown "list item|fresh"

# Open sub, then remove it: the panel goes back to its parent.
double_click_at $(point sub)
within "the opened subdirectory's data file is listed" shown "list item|inner.deg"
rm -r "$work/sub"
within "the opened directory removed: its parent's files are listed" shown "list item|renamed.prn"
within "and the removed one is gone" not_shown "list item|sub"
screenshot lists

if [ $own_mounts = 1 ]; then
    stick="$E2E_HOME/stick"
    media="$E2E_HOME/media/stick"
    mkdir -p "$stick" "$media"
    drive_before=$(tree | grep '^combo box|')
    nsenter --target "$PROGRAM_PID" --mount mount --bind "$stick" "$media"
    within "a volume mounted is offered" shown "list item|$media"
    check "the drive selector keeps its drive" "$(tree | grep '^combo box|')" "$drive_before"
    nsenter --target "$PROGRAM_PID" --mount umount "$media"
    within "a volume unmounted is offered no more" not_shown "list item|$media"
else
    echo "skipped: mounting a volume (needs root and a mount namespace)"
fi

close_window
wait_exit
check "the parent is the working directory saved at exit" "$(store_get DUROVOZ WorkingDir)" "$work"
