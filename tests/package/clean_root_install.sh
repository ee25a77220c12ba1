#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# clean_root_install.sh <durovoz_*.deb> [root dir]: checks the package with
# lintian, makes a minimal Debian 12 root with debootstrap (unless the root
# dir already holds one), installs the package there with apt-get and
# without its recommendations, as a user of a small system would, and
# starts the program. It also checks that opening a folder (xdg-open, gio)
# never picks the program. Run by hand as root, with the network: it checks
# that the package's dependencies are complete on a system that has nothing
# else.
set -euo pipefail
deb=$(realpath "$1")
root=${2:-$(mktemp -d)}
mirror=${DEBIAN_MIRROR:-http://deb.debian.org/debian}
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
lintian --fail-on error,warning "$deb" || fail "lintian reports errors or warnings"
[ -x "$root/usr/bin/apt-get" ] || debootstrap --variant=minbase bookworm "$root" "$mirror"
cleanup() { umount "$root/proc" 2>/dev/null || true; }
trap cleanup EXIT
mount -t proc proc "$root/proc"
cp "$deb" "$root/tmp/"
apt_install() {
    chroot "$root" env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y -qq --no-install-recommends "$@"
}
chroot "$root" apt-get update -qq
# What a desktop uses to choose a folder's program, there before the
# package, so that installing it runs their triggers as on a desktop.
apt_install xdg-utils shared-mime-info desktop-file-utils libglib2.0-bin
apt_install "/tmp/$(basename "$deb")"
chroot "$root" durovoz --version
# Started with a screen that needs no display server; still running after
# five seconds means it came up and waits for events.
status=0
chroot "$root" env QT_QPA_PLATFORM=offscreen HOME=/tmp timeout 5 durovoz /tmp || status=$?
[ "$status" -eq 124 ] || fail "the program ended with status $status"
# The dependencies bring the X11 screen and SVG; Wayland's comes with the
# recommendations, which were left out.
for plugin in platforms/libqxcb.so imageformats/libqsvg.so; do
    [ -f "$root/usr/lib/x86_64-linux-gnu/qt6/plugins/$plugin" ] || fail "no $plugin"
done
# The program takes a folder to start in, but it is no file manager: a
# folder opened from elsewhere must never land in it.
default=$(chroot "$root" env HOME=/tmp XDG_CURRENT_DESKTOP= xdg-mime query default inode/directory)
echo "xdg-mime's program for a folder: ${default:-none}"
[[ "$default" != *durovoz* ]] || fail "xdg-open would open folders with $default"
folder=$(chroot "$root" env HOME=/tmp gio mime inode/directory 2>&1 || true)
echo "$folder"
! grep -qi durovoz <<<"$folder" || fail "gio offers the program for folders"
echo "installed without recommendations and started on a clean Debian 12 root: $root"
