#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# Prints "x y width height" on the screen of the first object named NAME in
# the accessible tree of the application APP, as a screen reader sees it.
# Usage: atspi_extents.py APP NAME
import sys

import pyatspi
from accessible import application, find, wait_for

app_name, name = sys.argv[1], sys.argv[2]
node = wait_for("no accessible object named " + name,
                lambda: find(application(app_name), lambda n: n.name == name))
box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
print(box.x, box.y, box.width, box.height)
