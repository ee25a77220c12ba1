#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# Prints "role|name" of every object of the application APP that a screen
# reader is told has the keyboard focus (a list and its current item both
# may say so). Prints nothing when none has it.
# Usage: atspi_focused.py APP
import sys

import pyatspi
from accessible import walk, wait_for_application


def print_focused(node):
    if node.getState().contains(pyatspi.STATE_FOCUSED):
        print(f"{node.getRoleName()}|{node.name}")


walk(wait_for_application(sys.argv[1]), print_focused)
