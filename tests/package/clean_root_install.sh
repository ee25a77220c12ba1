#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# clean_root_install.sh <durovoz_*.deb> [root dir]: makes a minimal Debian 12
# root with debootstrap (unless the root dir already holds one), installs the
# package there with apt-get, as a user would, and starts the program. Run by
# hand as root, with the network: it checks that the package's dependencies
# are complete on a system that has nothing else.
set -euo pipefail
deb=$(realpath "$1")
root=${2:-$(mktemp -d)}
mirror=${DEBIAN_MIRROR:-http://deb.debian.org/debian}
[ -x "$root/usr/bin/apt-get" ] || debootstrap --variant=minbase bookworm "$root" "$mirror"
cleanup() { umount "$root/proc" 2>/dev/null || true; }
trap cleanup EXIT
mount -t proc proc "$root/proc"
cp "$deb" "$root/tmp/"
chroot "$root" apt-get update -qq
chroot "$root" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "/tmp/$(basename "$deb")"
chroot "$root" durovoz --version
# Started with a screen that needs no display server; still running after
# five seconds means it came up and waits for events.
status=0
chroot "$root" env QT_QPA_PLATFORM=offscreen HOME=/tmp timeout 5 durovoz /tmp || status=$?
[ "$status" -eq 124 ] || { echo "FAIL: the program ended with status $status" >&2; exit 1; }
for plugin in platforms/libqwayland-generic.so platforms/libqxcb.so imageformats/libqsvg.so; do
    [ -f "$root/usr/lib/x86_64-linux-gnu/qt6/plugins/$plugin" ] || { echo "FAIL: no $plugin" >&2; exit 1; }
done
echo "installed and started on a clean Debian 12 root: $root"
