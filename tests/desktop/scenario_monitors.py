"""The program on two monitors of one X screen, as RandR 1.5 desktops have them.

The main window opens on the primary monitor, wherever that lies in the
desktop; the training window, the instructions window and the notices open on
the monitor that holds the main window when they open, each at its place
measured from that monitor's top left corner and wholly on it. After the
window manager has moved the main window to the other monitor, they follow it;
a window already open stays where the player put it.
"""

import program as layout
from scenario_x11 import (check_notice, check_window, intersection, judgement_notice, needs,
                          open_from_menu, play_steps)
from session import START_TIMEOUT

# Where the player drags the main window on the other monitor: its client
# area's top left corner, from the monitor's.
MOVED_TO = (200, 150)
# How far the player drags the instructions window once it is open.
NUDGE = (40, 30)


def start(session, condition):
    """Xvfb with the condition's monitors on its one screen, then openbox."""
    session.session_bus()
    session.x_server(condition.screen)
    for number, (x, y, width, height) in enumerate(condition.monitors):
        # The first takes over the screen's own output, and with it the
        # monitor that RandR made for it; "*" makes a monitor the primary.
        name = ("*" if number == 0 else "") + f"MONITOR{number}"
        millimetres = f"{width}/{round(width * 25.4 / 96)}x{height}/{round(height * 25.4 / 96)}"
        session.run(["xrandr", "--setmonitor", name, f"{millimetres}+{x}+{y}",
                     "screen" if number == 0 else "none"], check=True)
    session.window_manager()


def listed_monitors(session):
    """The monitors RandR lists, the primary first: (x, y, width, height) each."""
    found = []
    for line in session.run(["xrandr", "--listmonitors"]).splitlines()[1:]:
        fields = line.split()
        if len(fields) < 3:
            continue
        size, _, at = fields[2].partition("+")
        width, height = (int(part.partition("/")[0]) for part in size.split("x"))
        x, y = (int(part) for part in at.split("+"))
        primary = fields[1].startswith("+*")
        found.insert(0 if primary else len(found), (x, y, width, height))
    return found


def holding(monitors, frame):
    """The monitor that holds a frame's centre, or None."""
    centre = (frame[0] + frame[2] // 2, frame[1] + frame[3] // 2)
    return next((monitor for monitor in monitors
                 if monitor[0] <= centre[0] < monitor[0] + monitor[2] and
                 monitor[1] <= centre[1] < monitor[1] + monitor[3]), None)


def monitors(run, windows, state):
    listed = listed_monitors(run.session)
    want = list(run.condition.monitors)
    run.report.check("monitors as laid out", listed == want,
                     f"RandR lists {listed}, the layout is {want} (primary first)")
    run.report.note(f"work area {run.session.workarea}")


def main_window(run, windows, state):
    state.main = windows.find(layout.WINDOWS["main"]["title"], START_TIMEOUT,
                              watch=[state.program])
    state.client, _ = check_window(run, windows, "main", state.main, run.condition.monitors[0])


def training_window(run, windows, state, screen, with_judgement=False):
    """Training by the button: on SCREEN, and so is its judgement; then End training."""
    main, client = needs(state.main, "main window"), needs(state.client, "main window")
    windows.click(main, *windows.training_button(client[3]))
    title = layout.WINDOWS["training"]["title"]
    state.training = windows.find(title)
    try:
        check_window(run, windows, "training", state.training, screen)
        if with_judgement:
            judgement_notice(run, windows, state, screen)
    finally:
        windows.click(state.training, *layout.END_TRAINING)
        windows.wait_gone("training window", title)
        state.training = None


def instructions_window(run, windows, state, screen, nudged=False):
    """The instructions on SCREEN. NUDGED: once the player has moved the open window,
    choosing it again brings it to the front where it is."""
    main = needs(state.main, "main window")
    title = layout.WINDOWS["instructions"]["title"]
    open_from_menu(windows, main, layout.KEYS_TO_INSTRUCTIONS)
    instructions = windows.find(title)
    try:
        _, frame = check_window(run, windows, "instructions", instructions, screen)
        if nudged:
            client, _ = windows.geometry(instructions)
            windows.run(["xdotool", "windowmove", "--sync", instructions,
                         str(client[0] + NUDGE[0]), str(client[1] + NUDGE[1])], check=True)
            _, moved = windows.geometry(instructions)
            open_from_menu(windows, main, layout.KEYS_TO_INSTRUCTIONS)
            _, again = windows.geometry(instructions)
            run.report.check("open instructions stay where moved", again == moved,
                             f"frame at {again[0]},{again[1]} once chosen again, "
                             f"moved to {moved[0]},{moved[1]} from {frame[0]},{frame[1]}")
    finally:
        # Close has the focus when the window opens.
        windows.press_return(instructions)
        windows.wait_gone("instructions window", title)


def about_notice(run, windows, state, screen):
    open_from_menu(windows, needs(state.main, "main window"), layout.KEYS_TO_ABOUT)
    check_notice(run, windows, windows.find(layout.ABOUT_TITLE), "about", screen)


def move_main_window(run, windows, state):
    """The window manager moves the main window to the other monitor."""
    main = needs(state.main, "main window")
    other = run.condition.monitors[1]
    windows.run(["xdotool", "windowmove", "--sync", main, str(other[0] + MOVED_TO[0]),
                 str(other[1] + MOVED_TO[1])], check=True)
    state.client, frame = windows.geometry(main)
    area = intersection(other, run.session.workarea)
    run.report.note(f"main moved: frame {frame[2]}x{frame[3]} at {frame[0]},{frame[1]}")
    run.report.check("main moved to the other monitor",
                     holding(run.condition.monitors, frame) == other,
                     f"frame centre on {holding(run.condition.monitors, frame)}, "
                     f"the other monitor is {other} (available {area})")
    run.screenshot("moved")


def on_primary(step):
    return lambda run, windows, state: step(run, windows, state, run.condition.monitors[0])


def on_other(step, **options):
    return lambda run, windows, state: step(run, windows, state, run.condition.monitors[1],
                                            **options)


STEPS = (
    ("monitors", monitors),
    ("main window", main_window),
    ("training window", on_primary(training_window)),
    ("instructions window", on_primary(instructions_window)),
    ("main window moved", move_main_window),
    ("training window after the move", on_other(training_window, with_judgement=True)),
    ("instructions window after the move", on_other(instructions_window, nudged=True)),
    ("about notice after the move", on_other(about_notice)),
)


def play(run):
    play_steps(run, STEPS)
