#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Remakes the window pictures in docs/: at scales 1 and 2 and with a dark
# palette, each with custom applications whose icons are .png, .svg and
# .ico files; and, in French and dark, a panel whose directory does not
# answer and entries with long names.
# Builds the picture program in build/ (or $BUILD_DIR) first.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
cmake -S "$root" -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target window_screenshot >/dev/null
# An offscreen screen large enough for the window at scale 2.
screens=$(mktemp)
trap 'rm -f "$screens"' EXIT
echo '{"screens": [{"x": 0, "y": 0, "width": 1600, "height": 1200, "logicalDpi": 96}]}' >"$screens"
shoot() {
    env -u QT_STYLE_OVERRIDE -u QT_QPA_PLATFORMTHEME -u QT_SCREEN_SCALE_FACTORS -u QT_FONT_DPI \
        QT_QPA_PLATFORM="offscreen:configfile=$screens" QT_LOGGING_RULES='qt.qpa.*=false' "$@"
}
shoot QT_SCALE_FACTOR=1 "$build/tests/window_screenshot" "$root/docs/window-scale1.png"
shoot QT_SCALE_FACTOR=2 "$build/tests/window_screenshot" "$root/docs/window-scale2.png"
shoot QT_SCALE_FACTOR=1 "$build/tests/window_screenshot" "$root/docs/window-dark.png" --dark
# In French, dark: a directory that does not answer, and entries whose names
# are long paths, elided in the middle, one with its tooltip.
shoot QT_SCALE_FACTOR=1 "$build/tests/window_screenshot" "$root/docs/panel-not-answering-fr-dark.png" \
    --dark --french --not-answering
shoot QT_SCALE_FACTOR=1 "$build/tests/window_screenshot" "$root/docs/entries-elided-fr-dark.png" \
    --dark --french --long-names
# The data files filtered as they are typed in the filter field (Ctrl+F).
shoot QT_SCALE_FACTOR=1 "$build/tests/window_screenshot" "$root/docs/filter-data-files.png" \
    --filter north
# The entry's pop-up with its recent files, one pinned on top.
shoot QT_SCALE_FACTOR=1 "$build/tests/window_screenshot" "$root/docs/entry-recent-files.png" --recent-files
shoot QT_SCALE_FACTOR=2 "$build/tests/window_screenshot" "$root/docs/entry-recent-files-dark-scale2.png" \
    --recent-files --dark
echo "docs/filter-data-files.png" \
    "docs/window-scale1.png docs/window-scale2.png docs/window-dark.png" \
    "docs/panel-not-answering-fr-dark.png docs/entries-elided-fr-dark.png" \
    "docs/entry-recent-files.png docs/entry-recent-files-dark-scale2.png"
