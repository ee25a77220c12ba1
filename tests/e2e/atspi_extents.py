#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# Prints "x y width height" on the screen of the first object named NAME in
# the accessible tree of the application APP, as a screen reader sees it.
# Usage: atspi_extents.py APP NAME
import sys
import time

import pyatspi


def find(node, name, depth=0):
    try:
        if node.name == name:
            return node
        for child in node:
            if child is not None and depth < 12:
                found = find(child, name, depth + 1)
                if found is not None:
                    return found
    except Exception:  # objects may vanish while we read them
        pass
    return None


app_name, name = sys.argv[1], sys.argv[2]
deadline = time.time() + 15
while time.time() < deadline:
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == app_name:
            node = find(app, name)
            if node is not None:
                box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                print(box.x, box.y, box.width, box.height)
                sys.exit(0)
    time.sleep(0.3)
sys.exit("no accessible object named " + name)
