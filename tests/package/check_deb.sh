#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# check_deb.sh <build dir>: builds the Debian package with CPack into a
# temporary folder and checks what it holds, what it depends on, and that
# lintian finds no error in it.
set -euo pipefail
build=$(realpath "$1")
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out" >"$out/cpack.log" 2>&1 ||
    { cat "$out/cpack.log" >&2; fail "cpack could not build the package"; }
debs=("$out"/durovoz_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "not one durovoz_*.deb"
deb=${debs[0]}

contents=$(dpkg-deb --contents "$deb" | awk '{print $6}')
for path in ./usr/bin/durovoz ./usr/share/man/man1/durovoz.1.gz \
    ./usr/share/doc/durovoz/copyright ./usr/share/doc/durovoz/changelog.gz; do
    grep -qx -- "$path" <<<"$contents" || fail "the package has no $path"
done
grep -qE '^\./usr/share/metainfo/[a-z0-9.]+\.metainfo\.xml$' <<<"$contents" || fail "the package has no metainfo"
grep -qE '^\./usr/share/applications/[a-z0-9.]+\.desktop$' <<<"$contents" || fail "the package has no desktop entry"

# The libraries the binary links come from dpkg-shlibdeps, the rest from the
# run-time list.
depends=$(dpkg-deb --field "$deb" Depends | tr ',' '\n' | sed 's/^ *//; s/ .*//')
for package in libc6 libqt6widgets6 libglib2.0-0 libsqlite3-0; do
    grep -qx "$package" <<<"$depends" || fail "the package does not depend on $package (shlibdeps)"
done
while read -r package; do
    grep -qx "$package" <<<"$depends" || fail "the package does not depend on $package"
done < <(grep -v '^\s*#' "$(dirname "$0")/../../scripts/deps-run.txt" | sed '/^\s*$/d')
[ "$(dpkg-deb --field "$deb" Version)" = "$("$build/src/durovoz" --version | awk '{print $2}')" ] ||
    fail "the package's version is not the program's"

# Errors fail; warnings and notes are shown for the packager to read.
lintian --fail-on error --tag-display-limit 0 "$deb" || fail "lintian reports errors"
echo "package: $(basename "$deb")"
