#!/usr/bin/python3
"""Prints what a screen reader knows of a running program's windows, as JSON.

    atspi_state.py [--timeout S] APPLICATION

Finds the application by name on the session's accessibility bus and prints
one JSON object: "windows", each top-level window's title with whether it is
active; "buttons", each push button's name with "enabled" and "focused", by
window; "lists", each list's name with the texts of its items, by window.
Exits 0 when done, 1 with one line on standard error otherwise.

The desktop tests read the program's state through it where its windows draw
nothing that tells (an empty line filed in the results list). Debian's
python3-pyatspi lives with the system's interpreter, hence the interpreter
named above.
"""

import argparse
import json
import sys
import time

import pyatspi


def application(name):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.name == name:
            return app
    return None


def walk(node):
    yield node
    for child in node:
        if child is not None:
            yield from walk(child)


def window_state(window):
    buttons, lists = {}, {}
    for node in walk(window):
        role = node.getRole()
        if role == pyatspi.ROLE_PUSH_BUTTON:
            states = node.getState()
            buttons[node.name] = {"enabled": states.contains(pyatspi.STATE_ENABLED),
                                  "focused": states.contains(pyatspi.STATE_FOCUSED)}
        elif role == pyatspi.ROLE_LIST:
            lists[node.name] = [item.name for item in node if item is not None]
    return buttons, lists


def state(app):
    found = {"windows": {}, "buttons": {}, "lists": {}}
    for window in app:
        if window is None:
            continue
        title = window.name
        found["windows"][title] = {"active": window.getState().contains(pyatspi.STATE_ACTIVE)}
        found["buttons"][title], found["lists"][title] = window_state(window)
    return found


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--timeout", type=float, default=20)
    parser.add_argument("application")
    args = parser.parse_args()
    deadline = time.monotonic() + args.timeout
    last = None
    while time.monotonic() < deadline:
        try:
            app = application(args.application)
            if app is not None:
                print(json.dumps(state(app), ensure_ascii=False))
                return
        except Exception as error:  # the tree changes under us while windows open
            last = error
        time.sleep(0.2)
    sys.exit(f"atspi_state: no application {args.application!r} after {args.timeout} s"
             + (f" (the last look failed: {type(last).__name__}: {last})" if last else ""))


if __name__ == "__main__":
    main()
