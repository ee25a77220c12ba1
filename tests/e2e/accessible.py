# SPDX-License-Identifier: MIT
# What the AT-SPI helpers share: the program's accessible application as a
# screen reader reaches it, a walk over its objects, and waiting for a
# condition instead of a fixed time.
import sys
import time

import pyatspi

TIMEOUT = 20


def application(name):
    """The accessible application named name; None while there is none."""
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == name:
            return app
    return None


def walk(node, visit, depth=0):
    """Calls visit on node and every object below it, 12 levels deep at
    most, in order, until it returns something true, and returns that. An
    object that vanishes while it is read is passed over with what is below
    it."""
    try:
        found = visit(node)
        if found:
            return found
        for child in node:
            if child is not None and depth < 12:
                found = walk(child, visit, depth + 1)
                if found:
                    return found
    except Exception:
        pass
    return None


def find(node, test):
    """The first object at or below node for which test is true; None."""
    return walk(node, lambda n: n if test(n) else None)


def fail(message):
    sys.exit("FAIL: " + message)


def wait_for(what, condition, timeout=TIMEOUT):
    """The first true value of condition() within the deadline; else fails
    saying what did not happen."""
    deadline = time.time() + timeout
    while time.time() < deadline:
        try:
            value = condition()
        except Exception:  # objects may vanish while we read them
            value = None
        if value:
            return value
        time.sleep(0.1)
    fail(what)


def wait_for_application(name):
    return wait_for("no accessible application named " + name, lambda: application(name))
