#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets up, builds and runs every test (unit tests offscreen, end-to-end in Xvfb
# and in a headless Wayland compositor).
# With --sanitize the unit tests are built and run under ASan and UBSan.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" build run test
if [ "${1:-}" = "--sanitize" ]; then
    BUILD_DIR="$root/build-sanitize" "$root/scripts/build.sh" -DDUROVOZ_SANITIZE=ON -DDUROVOZ_BENCH=OFF
    ASAN_OPTIONS=detect_leaks=0 ctest --test-dir "$root/build-sanitize" -E '^e2e' --output-on-failure
else
    "$root/scripts/build.sh"
    ctest --test-dir "$root/build" --output-on-failure
fi
