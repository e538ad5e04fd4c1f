#!/usr/bin/python3
"""Presses a control of a running program through the accessibility bus.

    atspi_press.py [--timeout S] [--find-only] APPLICATION ROLE NAME [--then-window TITLE]

Finds the application by name on the session's accessibility bus, the first
control with the role and name in it (e.g. "menu item" "操作方法"), and runs
its first action, as a screen reader would. With --then-window it waits for
a window with that title to appear; with --find-only it presses nothing.
Exits 0 when done, 1 with one line on standard error otherwise.

This is how the desktop tests drive the program on Wayland, where no client
can send input to another. Debian's python3-pyatspi lives with the system's
interpreter, hence the interpreter named above.
"""

import argparse
import sys
import time

import pyatspi


def role_of(name):
    """The role that NAME ("push button", "menu item") stands for. Roles are
    compared as such: the names the library gives them change between its
    versions (at-spi 2.56 calls a push button "button")."""
    role = getattr(pyatspi, "ROLE_" + name.upper().replace(" ", "_"), None)
    if role is None:
        sys.exit(f"atspi_press: no role {name!r}")
    return role


def find(node, role, name):
    if node.getRole() == role and node.name == name:
        return node
    for child in node:
        if child is None:
            continue
        found = find(child, role, name)
        if found is not None:
            return found
    return None


def application(name):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.name == name:
            return app
    return None


def window(application_name, title):
    """A top-level window of the application, whatever role it reports."""
    for child in application(application_name):
        if child is not None and child.name == title:
            return child
    return None


def wait(what, probe, timeout):
    deadline = time.monotonic() + timeout
    last = None
    while time.monotonic() < deadline:
        try:
            found = probe()
        except Exception as error:  # the tree changes under us while windows open
            found, last = None, error
        if found is not None:
            return found
        time.sleep(0.2)
    sys.exit(f"atspi_press: no {what} after {timeout} s"
             + (f" (the last look failed: {type(last).__name__}: {last})" if last else ""))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--timeout", type=float, default=20)
    parser.add_argument("application")
    parser.add_argument("role")
    parser.add_argument("name")
    parser.add_argument("--then-window")
    parser.add_argument("--find-only", action="store_true",
                        help="only wait for the control to be there")
    args = parser.parse_args()

    role = role_of(args.role)
    control = wait(f"{args.role} {args.name!r} in {args.application}",
                   lambda: find(application(args.application), role, args.name),
                   args.timeout)
    if args.find_only:
        return
    action = control.queryAction()
    if action.nActions < 1:
        sys.exit(f"atspi_press: {args.role} {args.name!r} has no action")
    action.doAction(0)
    print(f"pressed {args.role} {args.name!r} ({action.getName(0)})")
    if args.then_window:
        wait(f"window {args.then_window!r}", lambda: window(args.application, args.then_window),
             args.timeout)
        print(f"window {args.then_window!r} is open")


if __name__ == "__main__":
    main()
