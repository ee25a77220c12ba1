#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# Prints the accessible tree of the application named on the command line,
# one "role|name" line per object, as a screen reader sees it over AT-SPI.
import sys
import time

import pyatspi


def walk(node, depth=0):
    try:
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
