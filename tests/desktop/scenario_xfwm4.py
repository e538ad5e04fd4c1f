"""The program on XFCE's window manager, xfwm4, on an X server: the openbox steps
(scenario_x11.py), and what a desktop of its own adds: the beep as the sound
server hears it, the title-bar buttons each window is given, a modal notice,
and what a player does with the windows that the program must leave alone:
the training window sent to another workspace stays there, and the training
window minimised and then the main window does not flash back in between.
"""

import re
import time

import program as layout
import scenario_x11
from scenario_x11 import needs, open_from_menu
from sound import Streams
from xevents import XEvents

# How long the program is watched for bringing a window back that the player
# sent away; it did so within a quarter of a second when it did.
WATCHED = 1.0
# The player's pause between minimising the training window and the main window.
BETWEEN_MINIMISES = 0.5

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


def workspace_of(windows, window):
    found = re.findall(r"\d+", windows.run(["xprop", "-id", window, "_NET_WM_DESKTOP"]))
    return int(found[0]) if found else None


def watching(events, first):
    """Once the spy has printed the property's value as it starts, which it does
    once it watches the window."""
    events.wait_until(f"a spy's first {first!r}",
                      lambda: any(first in line for line in events.lines), WATCHED)


def sent_to_workspace_two(run, windows, state):
    """With the main window active, the training window sent to workspace 2 stays
    there; then it is brought back to the first."""
    main, training = needs(state.main, "main window"), needs(state.training, "training window")
    session = run.session
    if int(session.root_property("_NET_NUMBER_OF_DESKTOPS") or 0) < 2:
        windows.run(["xdotool", "set_num_desktops", "2"], check=True)
    windows.run(["xdotool", "windowactivate", "--sync", main], check=True)
    try:
        with XEvents(session, ["xprop", "-spy", "-id", training, "_NET_WM_DESKTOP",
                               "WM_STATE"]) as events:
            watching(events, "_NET_WM_DESKTOP")
            windows.run(["xdotool", "set_desktop_for_window", training, "1"], check=True)
            events.wait_until("training window on workspace 2",
                              lambda: workspace_of(windows, training) == 1, WATCHED)
            back = events.quiet_for(WATCHED, lambda: workspace_of(windows, training) != 1 or
                                    windows.viewable(training))
        run.report.check("training stays on workspace 2", back is None,
                         f"on workspace {workspace_of(windows, training)}, "
                         f"{'in view' if windows.viewable(training) else 'out of view'} "
                         f"{WATCHED:g} s after it was sent there")
    finally:
        windows.run(["xdotool", "set_desktop_for_window", training, "0"], check=True)
        session.wait_for("training window back on workspace 1",
                         lambda: windows.viewable(training))


def minimised_a_window_at_a_time(run, windows, state):
    """The training window minimised, half a second later the main window: the
    training window stays minimised all along. Then the player brings the main
    window back, and the training window comes with it."""
    main, training = needs(state.main, "main window"), needs(state.training, "training window")
    session = run.session
    with XEvents(session, ["xprop", "-spy", "-id", training, "WM_STATE"]) as events:
        watching(events, "window state: Normal")
        windows.run(["xdotool", "windowminimize", "--sync", training], check=True)
        time.sleep(BETWEEN_MINIMISES)
        windows.run(["xdotool", "windowminimize", "--sync", main], check=True)
        events.quiet_for(WATCHED, lambda: False)
        states = re.findall(r"window state: (\w+)", "\n".join(events.lines))
    iconic = states.index("Iconic") if "Iconic" in states else len(states)
    run.report.check("no flash of training between the minimises",
                     "Iconic" in states and "Normal" not in states[iconic:],
                     "training's WM_STATE went " + " > ".join(states))
    windows.run(["xdotool", "windowactivate", "--sync", main], check=True)
    session.wait_for("main and training windows back",
                     lambda: windows.viewable(main) and windows.viewable(training))


# The main window's menus work only while the training window is not open.
BEFORE_TRAINING = (("beep", beep_and_instructions), ("notice modal", modal_notice))
AFTER_TRAINING = (("title-bar buttons", buttons),
                  ("training sent to workspace 2", sent_to_workspace_two),
                  ("training, then main minimised", minimised_a_window_at_a_time))


def play(run):
    run.title_font = TITLE_FONT
    streams = Streams(run.session)
    scenario_x11.play(run, extra_steps={"training window": BEFORE_TRAINING,
                                        "left in reach": AFTER_TRAINING}, streams=streams)
    streams.stop()
