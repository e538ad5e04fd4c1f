"""The program on two monitors of one X screen, as RandR 1.5 desktops have them.

The main window opens on the primary monitor, wherever that lies in the
desktop; the training window, the instructions window and the notices open on
the monitor that holds the main window when they open, each at its place
measured from that monitor's top left corner and wholly on it. After the
window manager has moved the main window to the other monitor, they follow it;
a window already open stays where the player put it.

Then the screens change under the open windows. With the main window, the
instructions and the training window on the other monitor, that monitor is
removed: within a second every window must be wholly on the one left, each
moved the least that puts it there; with the monitor added back, nothing
moves. A condition of one monitor that fills the screen has the screen made
smaller (`xrandr -s`) with windows beyond the new edges, then larger again; a
condition with monitor scales (QT_SCREEN_SCALE_FACTORS) has the main window
moved onto the monitor of scale 2 and back, where it must take its size at
that scale.
"""

import re
import time

import program as layout
from scenario_x11 import (check_notice, check_window, intersection, judgement_notice, needs,
                          on_screen, open_from_menu, play_steps)
from session import START_TIMEOUT
from xevents import XEvents

# Where the player drags the main window on the other monitor: its client
# area's top left corner, from the monitor's.
MOVED_TO = (200, 150)
# How far the player drags the instructions window once it is open.
NUDGE = (40, 30)
# The size a screen of one monitor is made, and its mode's timings (CVT).
SMALLER = (1280, 720)
SMALLER_TIMINGS = ("74.25", "1280", "1390", "1430", "1650", "720", "725", "730", "750")
# Where the windows are put beyond the smaller screen's edges: their client
# areas' top left corners, as in the report of windows left out of reach.
BEYOND = {"main": (1500, 100), "instructions": (2200, 400), "training": (2600, 700)}
# How soon the program must have brought every window back, and how long
# nothing may move once the monitor is back.
REACTION = 1.0


def start(session, condition):
    """Xvfb with the condition's monitors on its one screen, then openbox."""
    session.session_bus()
    session.x_server(condition.screen)
    if len(condition.monitors) == 1:
        # The screen's own monitor, which follows the screen's size, and a
        # smaller size for the screen to take.
        width, height = SMALLER
        session.run(["xrandr", "--newmode", f"{width}x{height}", *SMALLER_TIMINGS], check=True)
        session.run(["xrandr", "--addmode", "screen", f"{width}x{height}"], check=True)
    else:
        for number, monitor in enumerate(condition.monitors):
            set_monitor(session, number, monitor)
    if condition.monitor_scales:
        session.env["QT_SCREEN_SCALE_FACTORS"] = ";".join(
            f"MONITOR{number}={scale:g}" for number, scale in enumerate(condition.monitor_scales))
    session.window_manager()


def set_monitor(session, number, monitor):
    session.run(monitor_command(number, monitor), check=True)


def monitor_command(number, monitor):
    """What adds RandR monitor NUMBER; the first takes over the screen's own
    output, and with it the monitor that RandR made for it; "*" makes it the
    primary."""
    x, y, width, height = monitor
    name = ("*" if number == 0 else "") + f"MONITOR{number}"
    millimetres = f"{width}/{round(width * 25.4 / 96)}x{height}/{round(height * 25.4 / 96)}"
    return ["xrandr", "--setmonitor", name, f"{millimetres}+{x}+{y}",
            "screen" if number == 0 else "none"]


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


def open_all(run, windows, state):
    """The instructions, then the training window by the button, on the main
    window's monitor."""
    main, client = needs(state.main, "main window"), needs(state.client, "main window")
    open_from_menu(windows, main, layout.KEYS_TO_INSTRUCTIONS)
    state.instructions = windows.find(layout.WINDOWS["instructions"]["title"])
    windows.click(main, *windows.training_button(client[3]))
    state.training = windows.find(layout.WINDOWS["training"]["title"])


def open_windows(state):
    return {"main": needs(state.main, "main window"),
            "instructions": needs(state.instructions, "instructions window"),
            "training": needs(state.training, "training window")}


def frames(windows, opened):
    found = {kind: windows.read_geometry(window) for kind, window in opened.items()}
    return {kind: None if geometry is None else geometry[1] for kind, geometry in found.items()}


def structure_events(windows, opened):
    """Watchers of each window's moves, and of its frame's: a window manager
    moves the frame, and tells the window inside it only now and then."""
    watched = []
    for window in opened.values():
        watched.append(window)
        parent = re.search(r"Parent window id: (0x[0-9a-f]+)",
                           windows.run(["xwininfo", "-tree", "-id", window]))
        if parent and "(the root window)" not in parent.string[parent.start():].split("\n")[0]:
            watched.append(parent.group(1))
    return [["xev", "-id", window, "-event", "structure"] for window in watched]


def least_move(frame, area):
    """Where a frame goes when moved the least that puts it wholly in AREA."""
    def along(start, length, area_start, area_length):
        return max(area_start, min(start, area_start + area_length - length))
    return along(frame[0], frame[2], area[0], area[2]), along(frame[1], frame[3], area[1], area[3])


def screens_change(run, windows, state, change, area, scene):
    """Runs the command CHANGE; every window must then be wholly in AREA within
    a second, each moved the least from where it was."""
    opened = open_windows(state)
    before = frames(windows, opened)
    run.report.note("before: " + "; ".join(f"{kind} {frame}" for kind, frame in before.items()))
    with XEvents(run.session, *structure_events(windows, opened)) as events:
        started = time.monotonic()
        run.session.run(change, check=True)

        def all_in():
            now = frames(windows, opened)
            return now if all(f is not None and on_screen(f, area) for f in now.values()) else None

        try:
            events.wait_until("every window in the area left", all_in, REACTION)
            took = time.monotonic() - started
        except TimeoutError:
            took = None
    run.report.note(f"{' '.join(change)}: every window back after "
                    + (f"{took:.2f} s" if took is not None else f"more than {REACTION:g} s"))
    for kind, window in opened.items():
        _, frame = windows.geometry(window)
        want = least_move(before[kind], area)
        run.report.check(f"{kind} wholly in reach within a second",
                         took is not None and on_screen(frame, area),
                         f"frame {frame[2]}x{frame[3]} at {frame[0]},{frame[1]} in "
                         f"{area[0]},{area[1]} to {area[0] + area[2]},{area[1] + area[3]}")
        run.report.check(f"{kind} moved the least", abs(frame[0] - want[0]) <= 1 and
                         abs(frame[1] - want[1]) <= 1,
                         f"frame at {frame[0]},{frame[1]}, the least move puts it at "
                         f"{want[0]},{want[1]} (it was at {before[kind][0]},{before[kind][1]})")
    run.screenshot(scene)


def nothing_moves(run, windows, state, change, what):
    """Runs the command CHANGE, which gives the windows more room: none may move."""
    opened = open_windows(state)
    before = frames(windows, opened)
    with XEvents(run.session, *structure_events(windows, opened)) as events:
        run.session.run(change, check=True)
        moved = events.quiet_for(REACTION, lambda: frames(windows, opened) != before)
    after = frames(windows, opened)
    run.report.check(f"nothing moves {what}", not moved and after == before,
                     "; ".join(f"{kind} at {after[kind][0]},{after[kind][1]}"
                               for kind in opened if after[kind] is not None))


def close_all(run, windows, state):
    training, instructions = state.training, state.instructions
    state.training = state.instructions = None
    if training is not None:
        windows.click(training, *layout.END_TRAINING)
        windows.wait_gone("training window", layout.WINDOWS["training"]["title"])
    if instructions is not None:
        windows.press_return(instructions)
        windows.wait_gone("instructions window", layout.WINDOWS["instructions"]["title"])


def other_monitor_removed(run, windows, state):
    left = run.condition.monitors[0]
    screens_change(run, windows, state, ["xrandr", "--delmonitor", "MONITOR1"],
                   intersection(left, run.session.workarea), "monitor-removed")


def other_monitor_back(run, windows, state):
    nothing_moves(run, windows, state, monitor_command(1, run.condition.monitors[1]),
                  "with the monitor back")


def beyond_the_smaller_screen(run, windows, state):
    for kind, window in open_windows(state).items():
        windows.run(["xdotool", "windowmove", "--sync", window, *map(str, BEYOND[kind])],
                    check=True)
    for kind, window in open_windows(state).items():
        _, frame = windows.geometry(window)
        run.report.note(f"{kind} moved to {frame[0]},{frame[1]}")


def screen_shrinks(run, windows, state):
    width, height = SMALLER
    screens_change(run, windows, state, ["xrandr", "-s", f"{width}x{height}"],
                   (0, 0, width, height), "screen-shrunk")


def screen_grows(run, windows, state):
    width, height = run.condition.screen
    nothing_moves(run, windows, state, ["xrandr", "-s", f"{width}x{height}"],
                  "with the screen large again")


def main_at_scale(run, windows, state, monitor, scale, scene):
    """The main window moved onto MONITOR, whose scale is SCALE: its client area
    is its size at scale 1 times SCALE, as soon as it is there."""
    main, client = needs(state.main, "main window"), needs(state.client, "main window")
    want = (round(client[2] * scale), round(client[3] * scale))
    with XEvents(run.session, *structure_events(windows, {"main": main})) as events:
        windows.run(["xdotool", "windowmove", "--sync", main, str(monitor[0] + MOVED_TO[0]),
                     str(monitor[1] + MOVED_TO[1])], check=True)

        def sized():
            geometry = windows.read_geometry(main)
            return geometry is not None and all(abs(have - w) <= 2 for have, w in
                                                zip(geometry[0][2:], want))
        started = time.monotonic()
        try:
            events.wait_until(f"main window {want[0]}x{want[1]}", sized, REACTION)
            run.report.note(f"sized after {time.monotonic() - started:.2f} s")
        except TimeoutError:
            run.report.note(f"not sized after {REACTION:g} s")
    moved, frame = windows.geometry(main)
    run.report.check(f"main window's size at scale {scale:g}",
                     all(abs(have - w) <= 2 for have, w in zip(moved[2:], want)),
                     f"client {moved[2]}x{moved[3]} on {monitor}, want about {want[0]}x{want[1]}")
    run.screenshot(scene)
    run.report.note(f"frame {frame[2]}x{frame[3]} at {frame[0]},{frame[1]}")


STEPS = (
    ("monitors", monitors),
    ("main window", main_window),
    ("training window", on_primary(training_window)),
    ("instructions window", on_primary(instructions_window)),
    ("main window moved", move_main_window),
    ("training window after the move", on_other(training_window, with_judgement=True)),
    ("instructions window after the move", on_other(instructions_window, nudged=True)),
    ("about notice after the move", on_other(about_notice)),
    ("windows opened on the other monitor", open_all),
    ("other monitor removed", other_monitor_removed),
    ("other monitor back", other_monitor_back),
    ("windows closed", close_all),
)

# One monitor, the screen's own.
SHRINKING_STEPS = (
    ("main window", main_window),
    ("windows opened", open_all),
    ("windows beyond the smaller screen", beyond_the_smaller_screen),
    ("screen made smaller", screen_shrinks),
    ("screen made larger again", screen_grows),
    ("windows closed", close_all),
)

# The primary at scale 1, the other at 2.
SCALED_STEPS = (
    ("monitors", monitors),
    ("main window", main_window),
    ("main window at scale 2",
     lambda run, windows, state: main_at_scale(run, windows, state, run.condition.monitors[1],
                                               run.condition.monitor_scales[1], "scale-2")),
    ("main window back at scale 1",
     lambda run, windows, state: main_at_scale(run, windows, state, run.condition.monitors[0],
                                               run.condition.monitor_scales[0], "scale-1")),
)


def play(run):
    if len(run.condition.monitors) == 1:
        steps = SHRINKING_STEPS
    elif run.condition.monitor_scales:
        steps = SCALED_STEPS
    else:
        steps = STEPS
    play_steps(run, steps, instructions=None)
