#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# Prints "role|name" of every object of the application APP that a screen
# reader is told is selected (a list's highlighted items). Prints nothing
# when none is.
# Usage: atspi_selected.py APP
import sys

import pyatspi
from accessible import walk, wait_for_application


def print_selected(node):
    if node.getState().contains(pyatspi.STATE_SELECTED):
        print(f"{node.getRoleName()}|{node.name}")


walk(wait_for_application(sys.argv[1]), print_selected)
