#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# Prints the accessible tree of the application named on the command line,
# one "role|name" line per object, as a screen reader sees it over AT-SPI.
import sys

from accessible import walk, wait_for_application

walk(wait_for_application(sys.argv[1]), lambda node: print(f"{node.getRoleName()}|{node.name}"))
