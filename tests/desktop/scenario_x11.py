"""The program on an X server with a window manager, driven with xdotool.

Each step below is one named part of the run; a step that cannot find what it
needs fails as a step that could not run, and the next one runs all the same.
"""

import re
import time
import types
from pathlib import Path

import appearance
import pixels
import program as layout
import scenario_keyboard
import titles
from conditions import KEYBOARD
from session import START_TIMEOUT, NotReady
from xwindows import XWindows


def needs(value, what):
    if value is None:
        raise LookupError(f"no {what}: an earlier step did not find it")
    return value


def check_window(run, windows, kind, window, screen=None):
    """The window's frame at its place and on screen, and its client area's size.

    The place is measured from the top left of SCREEN (x, y, width, height; the
    whole X screen when not given), on which the frame must lie wholly.
    """
    report, scale = run.report, run.condition.scale
    want = layout.WINDOWS[kind]
    client, frame = windows.geometry(window)
    area = run.session.workarea if screen is None else intersection(screen, run.session.workarea)
    area_x, area_y, area_width, area_height = area
    origin = (0, 0) if screen is None else screen[:2]
    place = tuple(start + layout.twips_to_pixels(twips, scale)
                  for start, twips in zip(origin, want["place"]))
    # Where the frame would leave the available area it moves the least
    # that puts it wholly inside.
    expected = (
        max(area_x, min(place[0], area_x + area_width - frame[2])),
        max(area_y, min(place[1], area_y + area_height - frame[3])),
    )
    report.note(f"{kind}: frame {frame[2]}x{frame[3]} at {frame[0]},{frame[1]}; "
                f"client {client[2]}x{client[3]} at {client[0]},{client[1]}")
    report.check(f"{kind} on screen", on_screen(frame, area),
                 f"frame {frame[0]},{frame[1]} to {frame[0] + frame[2]},{frame[1] + frame[3]} "
                 f"in the available area {area_x},{area_y} to "
                 f"{area_x + area_width},{area_y + area_height}")
    # The toolkit places windows on whole logical pixels and the window
    # manager's frame is whole device pixels wide, so at a scale s a frame
    # can land only within s device pixels (one at scale 1) of its place.
    leeway = max(1, scale)
    report.check(f"{kind} at its place",
                 abs(frame[0] - expected[0]) <= leeway and abs(frame[1] - expected[1]) <= leeway,
                 f"frame at {frame[0]},{frame[1]}, expected {expected[0]:g},{expected[1]:g} "
                 f"(place {place[0]:g},{place[1]:g})")
    size = [None if twips is None else layout.twips_to_pixels(twips, scale)
            for twips in want["client"]]
    report.check(f"{kind} size", all(w is None or abs(have - w) <= 1
                                     for have, w in zip(client[2:], size)),
                 f"client {client[2]}x{client[3]}, layout "
                 + "x".join("any" if w is None else f"{w:g}" for w in size))
    return client, frame


def intersection(one, other):
    left, top = max(one[0], other[0]), max(one[1], other[1])
    right = min(one[0] + one[2], other[0] + other[2])
    bottom = min(one[1] + one[3], other[1] + other[3])
    return left, top, max(0, right - left), max(0, bottom - top)


def on_screen(frame, area):
    return (frame[0] >= area[0] and frame[1] >= area[1] and
            frame[0] + frame[2] <= area[0] + area[2] and frame[1] + frame[3] <= area[1] + area[3])


def open_from_menu(windows, main, keys):
    windows.open_menu(main)
    windows.keys(*keys)


def check_notice(run, windows, notice, scene, screen=None):
    """A notice leaves room for its whole title in the title bar and lies wholly on
    SCREEN (the whole X screen when not given); OK dismisses it."""
    title = windows.name(notice)
    area = run.session.workarea if screen is None else intersection(screen, run.session.workarea)
    try:
        client, frame = windows.geometry(notice)
        bar = client[1] - frame[1]
        needed = titles.needed_frame_width(run.session, title, bar, run.title_font)
        run.report.note(f"notice {title!r}: frame {frame[2]}x{frame[3]} at {frame[0]},{frame[1]}")
        run.report.check(f"{scene} notice title fits", frame[2] >= needed,
                         f"frame {frame[2]} px wide, {needed} px needed for the title and a "
                         f"{bar} px high bar's icon and buttons")
        run.report.check(f"{scene} notice on screen", on_screen(frame, area),
                         f"frame {frame[0]},{frame[1]} to "
                         f"{frame[0] + frame[2]},{frame[1] + frame[3]}")
        run.screenshot(scene)
    finally:
        # OK has the focus.
        windows.press_return(notice)
        windows.wait_gone(f"{scene} notice", f"^{re.escape(title)}$")


def main_window(run, windows, state):
    state.main = windows.find(layout.WINDOWS["main"]["title"], START_TIMEOUT,
                              watch=[state.program])
    state.client, _ = check_window(run, windows, "main", state.main)


def wm_class(run, windows, state):
    main = needs(state.main, "main window")
    found = re.findall(r'"([^"]*)"', windows.run(["xprop", "-id", main, "WM_CLASS"]))
    entry = Path(run.args.desktop_entry).read_text(encoding="utf-8")
    startup = re.findall(r"^StartupWMClass=(.*)$", entry, re.MULTILINE)
    run.report.check("StartupWMClass matches WM_CLASS", bool(startup) and startup[0] in found,
                     f"WM_CLASS {', '.join(found)}; StartupWMClass "
                     f"{startup[0] if startup else 'not set'}")


def list_borders(run, windows, state):
    client = needs(state.client, "main window")
    screenshot = run.screenshot("main")
    if run.condition.theme:
        return  # a theme may draw the list with no visible border at all
    missing = pixels.missing_list_borders(screenshot, run.condition.screen[0], client,
                                          run.condition.scale)
    run.report.check("results list borders", not missing,
                     f"missing: {', '.join(missing)}" if missing else "all four edges drawn")


def instructions_window(run, windows, state):
    open_from_menu(windows, needs(state.main, "main window"), layout.KEYS_TO_INSTRUCTIONS)
    title = layout.WINDOWS["instructions"]["title"]
    instructions = windows.find(title)
    try:
        client, _ = check_window(run, windows, "instructions", instructions)
        found = pixels.text_contrast(run.screenshot("instructions"), client)
        if found is None:
            run.report.check("instructions contrast", False, "no text found in the window")
        else:
            ratio, ink, background = found
            run.report.check("instructions contrast", ratio >= 4.5,
                             f"text #{ink.hex()} on #{background.hex()}: {ratio:.1f}:1, "
                             "at least 4.5:1")
    finally:
        # Close has the focus when the window opens.
        windows.press_return(instructions)
        windows.wait_gone("instructions window", title)


def about_notice(run, windows, state):
    open_from_menu(windows, needs(state.main, "main window"), layout.KEYS_TO_ABOUT)
    check_notice(run, windows, windows.find(layout.ABOUT_TITLE), "about")


def training_window(run, windows, state):
    main, client = needs(state.main, "main window"), needs(state.client, "main window")
    windows.click(main, *windows.training_button(client[3]))
    state.training = windows.find(layout.WINDOWS["training"]["title"])
    check_window(run, windows, "training", state.training)
    transient = re.findall(r"0x[0-9a-f]+",
                           windows.run(["xprop", "-id", state.training, "WM_TRANSIENT_FOR"]))
    run.report.check("training transient for main",
                     bool(transient) and int(transient[0], 16) == int(main),
                     f"WM_TRANSIENT_FOR {transient[0] if transient else 'not set'}, "
                     f"main window {int(main):#x}")
    run.screenshot("training")


def judgement_notice(run, windows, state, screen=None):
    """Start, three seconds, Stop on the training window, until a judgement shows.

    A stop at 2.9, 3.0 or 3.1 seconds brings a notice; a busy machine may
    miss that window, so a few rounds are tried. None in all of them leaves
    the notice's title bar unchecked: a failure. The notice must lie wholly
    on SCREEN (the whole X screen when not given).
    """
    training = needs(state.training, "training window")
    rounds = 5
    for _ in range(rounds):
        windows.click(training, *layout.START)
        time.sleep(3.0)  # the round's three seconds
        windows.click(training, *layout.STOP)
        try:
            notice = windows.find(layout.JUDGEMENT_TITLES, timeout=1.5)
        except NotReady:
            windows.click(training, *layout.RESET)
            time.sleep(0.3)
            continue
        check_notice(run, windows, notice, "judgement", screen)
        return
    raise NotReady(f"no judgement shown in {rounds} rounds: its title bar is unchecked")


def left_in_reach(run, windows, state):
    """Minimising never leaves the player without a window to reach.

    With the main window disabled behind the training window, minimise the
    main window; bring the training window back as a task bar would and press
    End training: the main window must be in view again. Then open the
    training window by the menu, which hides the main window, and minimise
    the training window: some window must stay in view.
    """
    main, training = needs(state.main, "main window"), needs(state.training, "training window")
    session, report = run.session, run.report
    training_title = layout.WINDOWS["training"]["title"]
    windows.run(["xdotool", "windowminimize", "--sync", main])
    session.wait_for("main window minimised", lambda: not windows.viewable(main))
    time.sleep(0.3)
    windows.run(["xdotool", "windowactivate", "--sync", training])
    session.wait_for("training window back", lambda: windows.viewable(training))
    time.sleep(0.3)
    # End training, in the middle of its button; off screen, it cannot be pressed.
    windows.click(training, *layout.END_TRAINING)
    try:
        windows.wait_gone("training window", training_title)
    except NotReady as error:
        report.check("End training pressed", False, str(error))
        return
    try:
        session.wait_for("main window in view", lambda: windows.viewable(main), timeout=2)
    except NotReady:
        pass
    report.check("main window back after End training", windows.viewable(main),
                 "in view" if windows.viewable(main) else "still minimised")
    windows.run(["xdotool", "windowactivate", "--sync", main])
    time.sleep(0.3)

    open_from_menu(windows, main, layout.KEYS_TO_TRAINING)
    training = windows.find(training_title)
    windows.run(["xdotool", "windowminimize", "--sync", training])

    def in_view():
        return [kind for kind, window in (("main", main), ("training", training))
                if windows.viewable(window)]

    try:
        # The program brings a window back at once; three seconds leave room
        # for a loaded two-core machine, where a second was seen to be short.
        session.wait_for("a window in view", in_view, timeout=3)
    except NotReady:
        pass
    in_view = in_view()
    report.check("a window in view after minimising training", bool(in_view),
                 f"in view: {', '.join(in_view)}" if in_view else "no window of the program")


STEPS = (
    ("main window", main_window),
    ("WM_CLASS", wm_class),
    ("results list borders", list_borders),
    ("instructions window", instructions_window),
    ("about notice", about_notice),
    ("training window", training_window),
    ("judgement notice", judgement_notice),
    ("left in reach", left_in_reach),
)


def play_steps(run, steps, **more):
    """Starts the program, runs each of STEPS on it, and ends it. MORE goes into
    the state the steps share."""
    program = run.session.start([run.args.program], "kadrelo")
    windows = XWindows(run.session, program.pid, run.condition.scale)
    state = types.SimpleNamespace(program=program, main=None, client=None, training=None,
                                  **more)
    def recover(what):
        # What a step that could not run left open would stand in the next one's way.
        run.failure_screenshot(what)
        windows.dismiss_all_but([state.main, state.training])

    for what, step in steps:
        run.report.step(what, step, run, windows, state, on_error=recover)
    run.session.stop(program)
    run.program_messages()


def play(run, extra_steps=None, **more):
    """Runs STEPS; EXTRA_STEPS maps a step's name to a window manager's own
    steps that go before it. A keyboard player's condition runs the keyboard's
    steps instead."""
    if run.name in KEYBOARD:
        scenario_keyboard.play(run)
        return
    steps = [step for named in STEPS for step in (*(extra_steps or {}).get(named[0], ()), named)]
    play_steps(run, steps, **more)
    run.step("appearance", appearance.check, run, "xcb")
