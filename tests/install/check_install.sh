#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# check_install.sh <build dir>: installs into a temporary prefix and checks
# what a desktop's menu needs to list the program.
set -euo pipefail
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$1" --prefix "$prefix" >/dev/null

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
[ -x "$prefix/bin/durovoz" ] || fail "no program in bin"
entry="$prefix/share/applications/durovoz.desktop"
[ -f "$entry" ] || fail "no desktop entry"
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$entry" || fail "the desktop entry is not valid"
else
    echo "desktop-file-validate not installed: entry not validated"
fi
# A file manager's "Open with" hands the program one folder.
grep -qx 'Exec=durovoz %f' "$entry" || fail "the entry does not start the program on a folder"
grep -qx 'MimeType=\(.*;\)\?inode/directory;.*' "$entry" || fail "the entry does not open folders"
icon=$(sed -n 's/^Icon=//p' "$entry")
apps="$prefix/share/icons/hicolor"
[ -f "$apps/scalable/apps/$icon.svg" ] || fail "no scalable icon named $icon"
for size in 16 24 32 48 64 128 256; do
    png="$apps/${size}x${size}/apps/$icon.png"
    [ -f "$png" ] || fail "no ${size}x${size} icon"
    # A PNG's width and height are big-endian words at bytes 16 and 20.
    read -r width height < <(od -An -tu1 -j16 -N8 "$png" |
        awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
    [ "$width x $height" = "$size x $size" ] || fail "the ${size}x${size} icon is $width x $height"
done
echo "installed: program, desktop entry, icon $icon (scalable and 7 sizes)"
