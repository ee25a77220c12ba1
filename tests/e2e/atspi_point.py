#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# atspi_point.py <application> <role> <name>: prints "x y", the screen centre
# of the first accessible object of that role and name, as a screen reader
# would find it; fails when there is none within a few seconds.
import sys
import time

import pyatspi


def find(node, role, name, depth=0):
    try:
        if node.getRoleName() == role and node.name == name:
            return node
        for child in node:
            if child is not None and depth < 14:
                found = find(child, role, name, depth + 1)
                if found is not None:
                    return found
    except Exception:  # objects may vanish while we read them
        pass
    return None


app_name, role, name = sys.argv[1:4]
deadline = time.time() + 8
while time.time() < deadline:
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == app_name:
            node = find(app, role, name)
            if node is not None:
                x, y, w, h = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                if w > 0 and h > 0:
                    print(f"{x + w // 2} {y + h // 2}")
                    sys.exit(0)
    time.sleep(0.3)
sys.exit(f"no {role} named {name} in {app_name}")
