#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# Drives DURovoz on a Wayland compositor that has no input devices, through
# AT-SPI alone, as a screen reader would. Checks that the main window has the
# outer size asked for (within its decoration), that every menu of the menu
# bar, the Language submenu and the About window open and close, and ends the
# program with File > Exit. With --pop-up, on a compositor whose input comes
# from the X server of DISPLAY and whose window fills that screen, it opens
# the directory list's pop-up by a right click (xdotool), closes it with
# Escape, opens it again and starts its first item, which writes its
# argument to RECORD; then it ends the program with File > Exit.
# Prints one "ok: ..." line per check; exits non-zero on the first failure.
# Usage: atspi_wayland.py APP WIDTH HEIGHT   (the outer size in pixels)
#        atspi_wayland.py --pop-up APP WIDTH HEIGHT RECORD   (the output's size)
import subprocess
import sys

import pyatspi

import accessible
from accessible import TIMEOUT, fail, find, wait_for

# The most pixels a decoration adds to the width or the height of a window.
Decoration = 60


def ok(message):
    print("ok: " + message, flush=True)


def application():
    return accessible.application(APP)


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def menu_bar_item(name):
    return find(application(), lambda n: n.getRoleName() == "menu item" and n.name == name
                and n.parent.getRoleName() == "menu bar")


def menu_item(menu, name):
    return find(menu, lambda n: n.getRoleName() == "menu item" and n.name == name)


def act(node, name):
    action = node.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if name not in names:
        fail(f"'{node.name}' offers {names}, not {name}")
    action.doAction(names.index(name))


def act_without_waiting(node_path, name):
    """Acts in another process: an action that opens a modal window answers
    only once that window has closed."""
    return subprocess.Popen([sys.executable, __file__, "--act", APP, *node_path, name])


def open_menu(name):
    item = wait_for(f"no menu '{name}' on the menu bar", lambda: menu_bar_item(name))
    popup = item[0]
    act(item, "ShowMenu")
    wait_for(f"the menu '{name}' did not open", lambda: showing(popup))
    ok(f"the menu '{name}' opened")
    return popup


def close_menu(what, item):
    """Closes the menu of item as its ShowMenu action does when it is open
    (a screen reader's Escape): pressing an item does not close a menu."""
    popup = item[0]
    if showing(popup):
        act(item, "ShowMenu")
    wait_for(f"{what} stayed open", lambda: not showing(popup))
    ok(f"{what} closed")


def main_window():
    return find(application(), lambda n: n.getRoleName() == "frame" and n.name == "TAV menu")


def colours(x, y, width, height):
    """How many colours a rectangle of the X screen shows."""
    shot = subprocess.run(["import", "-window", "root", "-crop", f"{width}x{height}+{x}+{y}",
                           "png:-"], check=True, capture_output=True).stdout
    return int(subprocess.run(["identify", "-format", "%k", "-"], input=shot, check=True,
                              capture_output=True).stdout)


def pop_up(width, height, record):
    window = wait_for("the main window did not appear",
                      lambda: (w := main_window()) is not None and showing(w) and w)
    wait_for("the main window does not fill the output",
             lambda: (e := window.queryComponent().getExtents(pyatspi.WINDOW_COORDS))
             and (e.width, e.height) == (width, height))
    directories = wait_for("no directory list", lambda: find(
        application(), lambda n: n.getRoleName() == "list" and n.name == "Directories"
        and showing(n)))
    # The window fills the compositor's output, which stands at the X
    # screen's corner: window coordinates are the screen's. A screen reader
    # is not shown pop-ups outside the menu bar, so the screen tells: the
    # pop-up opens at the pointer, near the directory list's right edge, and
    # its first item's text covers a part of the empty file list beside it,
    # which otherwise shows one colour.
    box = directories.queryComponent().getExtents(pyatspi.WINDOW_COORDS)
    x, y = box.x + box.width - 20, box.y + 8

    def covered():
        return colours(x + 30, y + 4, 120, 24) > 1

    def xdotool(*args):
        subprocess.run(["xdotool", *args], check=True)

    xdotool("mousemove", str(x), str(y), "click", "3")
    wait_for("the directory list's pop-up did not open", covered)
    ok("the directory list's pop-up opened on a right click")
    xdotool("key", "Escape")
    wait_for("the directory list's pop-up stayed open", lambda: not covered())
    ok("the directory list's pop-up closed with Escape")
    xdotool("click", "3")
    wait_for("the directory list's pop-up did not open again", covered)
    xdotool("key", "Down", "Return")
    started = wait_for("the pop-up's first item started no file manager",
                       lambda: open(record).read().strip())
    ok(f"the pop-up's first item opened {started} in the file manager")
    act_without_waiting(["File", "Exit"], "Press").wait(TIMEOUT)


def run(width, height):
    window = wait_for("the main window did not appear",
                      lambda: (w := main_window()) is not None and showing(w) and w)
    # A screen reader is told the client area; the decoration that the
    # program draws round it on Wayland takes the rest of the outer size.
    size = wait_for("the main window never had its restored size",
                    lambda: (e := window.queryComponent().getExtents(pyatspi.WINDOW_COORDS))
                    and width - Decoration <= e.width < width
                    and height - Decoration <= e.height < height and e)
    ok(f"the main window's client area is {size.width} x {size.height} pixels, "
       f"within the outer {width} x {height}")

    # A submenu, and an item that changes nothing: the language already shown.
    options = open_menu("Options")
    language = menu_item(options, "Language")
    submenu = language[0]
    act(language, "ShowMenu")
    wait_for("the Language submenu did not open", lambda: showing(submenu))
    ok("the Language submenu opened")
    act(menu_item(submenu, "English"), "Press")
    close_menu("the Language submenu", language)
    close_menu("the menu 'Options'", menu_bar_item("Options"))

    view = open_menu("View")
    act(menu_item(view, "Refresh"), "Press")
    close_menu("the menu 'View'", menu_bar_item("View"))

    open_menu("Help")
    close_menu("the menu 'Help'", menu_bar_item("Help"))
    opener = act_without_waiting(["Help", "About"], "Press")
    about = wait_for("the About window did not open",
                     lambda: find(application(), lambda n: n.getRoleName() == "dialog"
                                  and n.name == "DUROvoz" and showing(n)))
    ok("the About window opened")
    act(wait_for("the About window has no Ok button",
                 lambda: find(about, lambda n: n.getRoleName() == "push button"
                              and n.name == "Ok")), "Press")
    wait_for("the About window stayed open",
             lambda: find(application(), lambda n: n.getRoleName() == "dialog"
                          and n.name == "DUROvoz" and showing(n)) is None)
    ok("the About window closed")
    opener.wait(TIMEOUT)

    open_menu("File")
    # Exit ends the program before it can answer.
    act_without_waiting(["File", "Exit"], "Press").wait(TIMEOUT)


if __name__ == "__main__":
    if sys.argv[1] == "--act":
        # --act APP MENU ITEM ACTION: the item of a menu of the menu bar.
        APP, menu, item, name = sys.argv[2:6]
        node = menu_item(menu_bar_item(menu), item)
        try:
            act(node, name)
        except Exception:
            pass  # no answer from a program that is busy in a modal window or gone
    elif sys.argv[1] == "--pop-up":
        APP = sys.argv[2]
        pop_up(int(sys.argv[3]), int(sys.argv[4]), sys.argv[5])
    else:
        APP = sys.argv[1]
        run(int(sys.argv[2]), int(sys.argv[3]))
