#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets up, builds and starts DURovoz.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" build run
"$root/scripts/build.sh"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    cat >&2 <<MSG
DURovoz is built, but there is no display to show its window on.
Start it on a desktop session, or under a virtual X server:

    Xvfb :99 -screen 0 1280x800x24 &
    sleep 1; DISPLAY=:99 openbox &
    DISPLAY=:99 $root/build/src/durovoz
MSG
    exit 1
fi
exec "$root/build/src/durovoz"
