#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# check_deb.sh <build dir> [package dir]: builds the Debian package with
# CPack into a temporary folder and checks what it holds, what it depends on
# and recommends, and that lintian finds no error, no warning and no missing
# hardening in it. Given a package dir, the checked package is kept there
# (for clean_root_install.sh).
set -euo pipefail
build=$(realpath "$1")
keep=${2:-}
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
# run-time list: what is above its "Recommends" line is a dependency, what is
# below it recommended only, never both.
fieldOf() {
    dpkg-deb --field "$deb" "$1" | tr ',' '\n' | sed 's/^ *//; s/ .*//; /^$/d'
}
depends=$(fieldOf Depends)
recommends=$(fieldOf Recommends)
for package in libc6 libqt6widgets6 libglib2.0-0 libsqlite3-0; do
    grep -qx "$package" <<<"$depends" || fail "the package does not depend on $package (shlibdeps)"
done
listed=$(awk '/^# Recommends/ { below = 1 } /^[^# ]/ { print (below ? "recommends" : "depends"), $1 }' \
    "$(dirname "$0")/../../scripts/deps-run.txt")
grep -q '^recommends ' <<<"$listed" || fail "the run-time list has no Recommends line"
while read -r kind package; do
    if [ "$kind" = depends ]; then
        grep -qx "$package" <<<"$depends" || fail "the package does not depend on $package"
        ! grep -qx "$package" <<<"$recommends" || fail "the package recommends $package, which it depends on"
    else
        grep -qx "$package" <<<"$recommends" || fail "the package does not recommend $package"
        ! grep -qx "$package" <<<"$depends" || fail "the package depends on $package, which it only needs to recommend"
    fi
done <<<"$listed"
[ "$(dpkg-deb --field "$deb" Version)" = "$("$build/src/durovoz" --version | awk '{print $2}')" ] ||
    fail "the package's version is not the program's"

# Errors and warnings fail. The notes are shown, each with what it means,
# and none may say that the hardening Debian's own builds have is missing.
# lintian cannot see FORTIFY in a binary whose checkable calls were all
# proved safe at compile time (the package overrides that note), so the
# flag is checked where the program was compiled.
grep -q -- '-D_FORTIFY_SOURCE=2 .*src/main\.cpp' "$build/compile_commands.json" ||
    fail "the program is not compiled with -D_FORTIFY_SOURCE=2"
if ! report=$(lintian --fail-on error,warning --display-info --info --tag-display-limit 0 "$deb"); then
    echo "$report"
    fail "lintian reports errors or warnings"
fi
[ -z "$report" ] || echo "$report"
! grep -E '^I: [^ ]+: hardening-' <<<"$report" || fail "lintian finds hardening missing"
if [ -n "$keep" ]; then
    mkdir -p "$keep"
    cp "$deb" "$keep/"
fi
echo "package: $(basename "$deb")"
