#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# Prints "role|name" of every object of the application APP that a screen
# reader is told has the keyboard focus (a list and its current item both
# may say so). Prints nothing when none has it.
# Usage: atspi_focused.py APP
import sys
import time

import pyatspi


def walk(node, depth=0):
    try:
        if node.getState().contains(pyatspi.STATE_FOCUSED):
            print(f"{node.getRoleName()}|{node.name}")
        for child in node:
            if child is not None and depth < 12:
                walk(child, depth + 1)
    except Exception:  # objects may vanish while we read them
        pass


want = sys.argv[1]
deadline = time.time() + 15
while time.time() < deadline:
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == want:
            walk(app)
            sys.exit(0)
    time.sleep(0.3)
sys.exit("no accessible application named " + want)
