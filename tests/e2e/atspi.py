#!/usr/bin/python3
"""Reads the running program through AT-SPI, as a screen reader does, with pyatspi.

Commands (each prints what it found, one line per node, and exits 1 when it is not there):
  tree TITLE               the children of the program's window named TITLE: role, name, states
                           (s: showing, e: enabled, f: focusable) and screen box x,y,w,h
  menu                     the children of the program's open popup menu, as tree prints them
  press TITLE NAME         the press action of the child NAME of the window TITLE
  description TITLE [NAME] the description of the child NAME of the window TITLE, or of the
                           window itself
  events SECONDS           the program's events that screen readers follow, for that long, one
                           line each: type, role and name of what it is about
"""

import sys
import time

import pyatspi

APP_NAME = "blinkshot"


def application():
    for _ in range(100):
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.name == APP_NAME:
                return app
        time.sleep(0.1)
    sys.exit(f"no application named {APP_NAME} on the accessibility bus")


def top_level(role_names, title=None):
    for _ in range(100):
        for window in application():
            if window is None or window.getRoleName() not in role_names:
                continue
            if title is None or window.name == title:
                if window.getState().contains(pyatspi.STATE_SHOWING):
                    return window
        time.sleep(0.1)
    sys.exit(f"no {'/'.join(role_names)} named {title!r} is showing")


def window_named(title):
    return top_level(("frame", "dialog"), title)


def line(node):
    states = node.getState()
    flags = "".join(flag for flag, state in (("s", pyatspi.STATE_SHOWING), ("e", pyatspi.STATE_ENABLED),
                                             ("f", pyatspi.STATE_FOCUSABLE)) if states.contains(state))
    x, y, w, h = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return f"{node.getRoleName()}|{node.name}|{flags}|{x},{y},{w},{h}"


def child_named(window, name):
    for _ in range(100):
        for child in window:
            if child is not None and child.name == name:
                return child
        time.sleep(0.1)
    sys.exit(f"no child named {name!r} in {window.name!r}")


def listen(seconds):
    from gi.repository import GLib

    def on_event(event):
        source = event.source
        if source is None or source.getApplication() is None or source.getApplication().name != APP_NAME:
            return
        print(f"{event.type}|{source.getRoleName()}|{source.name}", flush=True)

    for kind in ("object:state-changed:showing", "object:property-change:accessible-name",
                 "object:property-change:accessible-description", "focus:"):
        pyatspi.Registry.registerEventListener(on_event, kind)
    GLib.timeout_add(int(seconds * 1000), lambda: pyatspi.Registry.stop())
    pyatspi.Registry.start()


def main(args):
    command = args[0]
    if command == "tree":
        for child in window_named(args[1]):
            print(line(child))
    elif command == "menu":
        for child in top_level(("popup menu",)):
            print(line(child))
    elif command == "press":
        action = child_named(window_named(args[1]), args[2]).queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        if "Press" not in names and "press" not in names:
            sys.exit(f"{args[2]!r} has no press action, only {names}")
        action.doAction(names.index("Press") if "Press" in names else names.index("press"))
    elif command == "description":
        window = window_named(args[1])
        print(child_named(window, args[2]).description if len(args) > 2 else window.description)
    elif command == "events":
        listen(float(args[1]))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv[1:])
