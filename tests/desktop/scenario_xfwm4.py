"""The program on XFCE's window manager, xfwm4, on an X server: the openbox steps
(scenario_x11.py), and what a desktop of its own adds: the beep as the sound
server hears it, the title-bar buttons each window is given, a modal notice.
"""

import re

import program as layout
import scenario_x11
from scenario_x11 import needs, open_from_menu
from sound import Streams

# xfwm4's title font (its title_font setting) and, from its default button
# layout, the window menu and three buttons beside the title.
TITLE_FONT = "Sans Bold 9"
# What each window may offer in its title bar: minimise, maximise.
BUTTONS = {"main": (True, False), "training": (False, False), "instructions": (False, False)}


def allowed(windows, window):
    return set(re.findall(r"_NET_WM_ACTION_(\w+)",
                          windows.run(["xprop", "-id", window, "_NET_WM_ALLOWED_ACTIONS"])))


def check_buttons(run, windows, kind, window):
    actions = allowed(windows, window)
    minimise, maximise = BUTTONS[kind]
    have = ("MINIMIZE" in actions, bool({"MAXIMIZE_HORZ", "MAXIMIZE_VERT"} & actions))
    run.report.check(f"{kind} buttons", have == (minimise, maximise),
                     f"minimise {'offered' if have[0] else 'not offered'} (want "
                     f"{'it' if minimise else 'none'}), maximise "
                     f"{'offered' if have[1] else 'not offered'} (want "
                     f"{'it' if maximise else 'none'})")


def buttons(run, windows, state):
    check_buttons(run, windows, "main", needs(state.main, "main window"))
    check_buttons(run, windows, "training", needs(state.training, "training window"))


def beep_and_instructions(run, windows, state):
    mark = state.streams.mark()
    open_from_menu(windows, needs(state.main, "main window"), layout.KEYS_TO_INSTRUCTIONS)
    title = layout.WINDOWS["instructions"]["title"]
    instructions = windows.find(title)
    try:
        new = state.streams.wait_new(mark)
        run.report.check("beep plays once", len(new) == 1,
                         f"{len(new)} new playback stream(s) as the instructions opened")
        check_buttons(run, windows, "instructions", instructions)
    finally:
        windows.press_return(instructions)
        windows.wait_gone("instructions window", title)


def modal_notice(run, windows, state):
    open_from_menu(windows, needs(state.main, "main window"), layout.KEYS_TO_ABOUT)
    notice = windows.find(layout.ABOUT_TITLE)
    try:
        states = windows.run(["xprop", "-id", notice, "_NET_WM_STATE"])
        run.report.check("about notice modal", "_NET_WM_STATE_MODAL" in states,
                         states.partition("=")[2].strip() or "no _NET_WM_STATE")
    finally:
        windows.press_return(notice)
        windows.wait_gone("about notice", layout.ABOUT_TITLE)


# The main window's menus work only while the training window is not open.
BEFORE_TRAINING = (("beep", beep_and_instructions), ("notice modal", modal_notice))
AFTER_TRAINING = (("title-bar buttons", buttons),)


def play(run):
    run.title_font = TITLE_FONT
    streams = Streams(run.session)
    scenario_x11.play(run, extra_steps={"training window": BEFORE_TRAINING,
                                        "left in reach": AFTER_TRAINING}, streams=streams)
    streams.stop()
