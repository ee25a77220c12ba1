#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# setup.sh [LIST ...]: installs the Debian packages of scripts/deps-LIST.txt
# that are missing (through sudo unless root). LIST is build, run, test,
# bench or fuzz; without one, build and run.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
lists=("$@")
[ ${#lists[@]} -gt 0 ] || lists=(build run)
wanted=()
for list in "${lists[@]}"; do
    file="$here/deps-$list.txt"
    [ -f "$file" ] || { echo "setup.sh: no package list $file" >&2; exit 2; }
    mapfile -t -O "${#wanted[@]}" wanted < <(grep -v '^\s*#' "$file" | sed '/^\s*$/d')
done
missing=()
for pkg in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
