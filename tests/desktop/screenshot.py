#!/usr/bin/env python3
"""Takes a screenshot of one of the program's windows, with its frame.

    screenshot.py SCENE OUTPUT.png PROGRAM [--screen WxHxD] [--whole] [VARIABLE=VALUE...]

SCENE is main, training (the training window counting), instructions or
about. The program runs in a private session (Xvfb, openbox, a session bus)
with the variables given; --whole keeps the whole screen instead of the window.
"""

import argparse
import sys
import time

import program as layout
from session import START_TIMEOUT, Session
from xwindows import XWindows

# How long the training window counts before its picture is taken.
TRAINING_COUNT = 1.75


# Each scene opens its window and returns the window's frame, settled: framed
# by the window manager and no longer moving, so drawn.

def main_scene(windows, main):
    return windows.geometry(main)[1]


def training_scene(windows, main):
    client, _ = windows.geometry(main)
    windows.click(main, *windows.training_button(client[3]))
    training = windows.find(layout.WINDOWS["training"]["title"])
    _, frame = windows.geometry(training)
    windows.click(training, *layout.START)
    time.sleep(TRAINING_COUNT)
    return frame


def instructions_scene(windows, main):
    windows.open_menu(main)
    windows.keys(*layout.KEYS_TO_INSTRUCTIONS)
    return windows.geometry(windows.find(layout.WINDOWS["instructions"]["title"]))[1]


def about_scene(windows, main):
    windows.open_menu(main)
    windows.keys(*layout.KEYS_TO_ABOUT)
    return windows.geometry(windows.find(layout.ABOUT_TITLE))[1]


SCENES = {"main": main_scene, "training": training_scene,
          "instructions": instructions_scene, "about": about_scene}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("scene", choices=sorted(SCENES))
    parser.add_argument("output")
    parser.add_argument("program")
    parser.add_argument("--screen", default="1024x768x24")
    parser.add_argument("--whole", action="store_true")
    parser.add_argument("variables", nargs="*", metavar="VARIABLE=VALUE")
    args = parser.parse_intermixed_args()
    width, height, depth = (int(n) for n in args.screen.split("x"))
    with Session(f"screenshot-{args.scene}") as session:
        session.session_bus()
        session.x_server((width, height), depth)
        session.window_manager()
        session.env.update(variable.split("=", 1) for variable in args.variables)
        scale = float(session.env.get("QT_SCALE_FACTOR", "1"))
        program = session.start([args.program], "kadrelo")
        windows = XWindows(session, program.pid, scale)
        main_window = windows.find(layout.WINDOWS["main"]["title"], START_TIMEOUT,
                                   watch=[program])
        windows.geometry(main_window)
        frame = SCENES[args.scene](windows, main_window)
        session.screenshot(args.output, crop=None if args.whole else frame)
    print(f"wrote {args.output}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
