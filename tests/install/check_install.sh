#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# check_install.sh <build dir>: installs into a temporary prefix and checks
# what a desktop's menu, a software centre and man need to find the program.
set -euo pipefail
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$1" --prefix "$prefix" >/dev/null

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
program="$prefix/bin/durovoz"
[ -x "$program" ] || fail "no program in bin"
# The desktop services' module, where the program looks for it: its own path
# from the program's directory is the one string in it that names the module.
module_path=$(strings "$program" | grep 'durovoz/durovoz-gio[.]so$' || true)
[ -n "$module_path" ] || fail "the program names no desktop services' module"
[ -f "$prefix/bin/$module_path" ] || fail "no desktop services' module at bin/$module_path"

# One application id names the metainfo, the entry it launches and the icon.
metainfos=("$prefix"/share/metainfo/*.metainfo.xml)
[ ${#metainfos[@]} -eq 1 ] && [ -f "${metainfos[0]}" ] || fail "not one metainfo file"
metainfo=${metainfos[0]}
id=$(basename "$metainfo" .metainfo.xml)
[[ $id =~ ^[a-z][a-z0-9]*(\.[a-z][a-z0-9_]*){2,}$ ]] || fail "the id $id is not in reverse-DNS form"
grep -q "<id>$id</id>" "$metainfo" || fail "the metainfo's id is not $id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
    fail "the metainfo does not launch $id.desktop"
entry="$prefix/share/applications/$id.desktop"
[ -f "$entry" ] || fail "no desktop entry $id.desktop"
grep -qx "Icon=$id" "$entry" || fail "the entry's icon is not $id"

desktop-file-validate "$entry" || fail "the desktop entry is not valid"
# --no-net: the screenshot's address is checked for its form, not fetched.
appstreamcli validate --pedantic --no-net "$metainfo" || fail "the metainfo is not valid"
appstreamcli validate-tree --pedantic --no-net "$prefix" || fail "the installed tree is not valid"

# The entry and the metainfo speak the program's four languages.
for lang in fr de nl; do
    for key in GenericName Comment Keywords; do
        grep -q "^$key\[$lang\]=" "$entry" || fail "the entry has no $key in $lang"
    done
    for element in summary p caption; do
        grep -q "<$element xml:lang=\"$lang\">" "$metainfo" || fail "the metainfo has no $element in $lang"
    done
done
# The release listed is the program's own version.
version=$("$program" --version | awk '{print $2}')
grep -q "<release version=\"$version\" date=\"[0-9-]*\"" "$metainfo" ||
    fail "the metainfo lists no release $version"

# A file manager's "Open with other application" hands the program one
# folder; but the entry claims no type, so that a desktop without a default
# program for folders never picks it to open them.
grep -qx 'Exec=durovoz %f' "$entry" || fail "the entry does not start the program on a folder"
! grep -q '^MimeType=' "$entry" || fail "the entry claims types: $(grep '^MimeType=' "$entry")"
apps="$prefix/share/icons/hicolor"
[ -f "$apps/scalable/apps/$id.svg" ] || fail "no scalable icon named $id"
for size in 16 24 32 48 64 128 256; do
    png="$apps/${size}x${size}/apps/$id.png"
    [ -f "$png" ] || fail "no ${size}x${size} icon"
    # A PNG's width and height are big-endian words at bytes 16 and 20.
    read -r width height < <(od -An -tu1 -j16 -N8 "$png" |
        awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
    [ "$width x $height" = "$size x $size" ] || fail "the ${size}x${size} icon is $width x $height"
done

# The manual page renders without warnings and documents every option that
# --help lists.
manual="$prefix/share/man/man1/durovoz.1.gz"
[ -f "$manual" ] || fail "no manual page"
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$manual" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "the manual page renders with warnings: $warnings"
text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$manual" 2>/dev/null)
grep -q "DURovoz $version" <<<"$text" || fail "the manual page is not of version $version"
options=$("$program" --help | grep -oE '^  (-[-a-z]*(, -[-a-z]+)?|[A-Z]+)' | sed 's/^ *//')
grep -qx -- '-h, --help' <<<"$options" && grep -qx -- '-platform' <<<"$options" ||
    fail "the options are not found in --help: $options"
while IFS= read -r option; do
    grep -qE -- "^ +$option( |$)" <<<"$text" || fail "the manual page does not document $option"
done <<<"$options"
# Help that cannot be written is a failure, and nothing more is said.
status=0
said=$("$program" --help 2>&1 >/dev/full) || status=$?
[ "$status" -eq 1 ] && [ -z "$said" ] || fail "--help >/dev/full: status $status, said '$said'"
echo "installed: program and its module, $id entry, metainfo and icon (scalable and 7 sizes), manual page"
