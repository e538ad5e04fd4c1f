"""The program on a desktop's own compositor (GNOME's mutter, KDE's KWin), with real clicks.

The desktop (gnome.View or kwin.View) reports the program's windows as it
manages them and clicks with a pointer of its own, on the program's buttons
and on the title bars' buttons alike. Menu items and the notices' OK are
pressed through the accessibility interface. On native Wayland the player
must never be stranded: a window minimised with its own title-bar button
comes back when the player reaches for the main window it blocks, and End
training always leaves the main window shown.
"""

import time
import types

import appearance
import program as layout
import titles
from report import BROKEN
from scenario_wayland import HERE, press
from scenario_x11 import needs
from session import START_TIMEOUT, NotReady
from sound import Streams
from windowview import titled

TRAINING, INSTRUCTIONS = "トレーニング", "操作方法"
END_TRAINING = "トレーニング終了"
ABOUT = "バージョン情報"
# How long the program may take to bring a window back, or the desktop to show
# or minimise it: a generous wait for the end state, not a measure of speed (a
# busy machine slows the compositor's animations as much as the program).
BACK_TIMEOUT = 10


def window(run, state, title, timeout=START_TIMEOUT):
    """The program's window with this title once it is on screen."""
    def found():
        w = titled(state.desk.windows(), title)
        return w if w is not None and w.shown else None

    return run.session.wait_for(f"window {title!r} shown", found, timeout, interval=0.2,
                                watch=[state.program])


def gone(run, state, title, timeout=BACK_TIMEOUT):
    run.session.wait_for(f"window {title!r} to close",
                         lambda: titled(state.desk.windows(), title) is None, timeout,
                         interval=0.2)


def click_at(run, state, title, spot):
    """Clicks at SPOT on screen, which must be on the window with this title
    and under none of the program's windows shown above it."""
    windows = state.desk.windows()
    above = [w.title for w in windows].index(title) + 1 if titled(windows, title) else 0
    for other in windows[above:]:
        x, y, width, height = other.frame
        if other.shown and x <= spot[0] < x + width and y <= spot[1] < y + height:
            raise LookupError(f"{spot[0]:g},{spot[1]:g} of {title!r} is under {other.title!r}")
    state.desk.click(*spot)


def click_in(run, state, title, x, y):
    """Clicks at logical pixels of a window's client area, once the window has settled."""
    w = settled(run, state, title)
    click_at(run, state, title, (w.client[0] + x * state.scale, w.client[1] + y * state.scale))
    return w


def click_training_button(run, state):
    w = settled(run, state, layout.MAIN_TITLE)
    click_in(run, state, w.title, layout.TRAINING_BUTTON_X,
             w.client[3] / state.scale - layout.TRAINING_BUTTON_FROM_BOTTOM)


def click_middle(run, state, title):
    w = settled(run, state, title)
    click_in(run, state, title, w.client[2] / state.scale / 2, w.client[3] / state.scale / 2)


def click_title_button(run, state, title, which):
    spot = state.desk.button(settled(run, state, title), which)
    if spot is None:
        raise LookupError(f"{title!r} shows no {which} button on {state.desk.name}")
    click_at(run, state, title, spot)


def press_control(run, role, name):
    driver = press(run, "Kadrelo", role, name, timeout=START_TIMEOUT * 2)
    if driver.returncode != 0:
        raise RuntimeError(driver.stderr.strip())


def open_notice(run, state, item, title):
    """Chooses a menu item that shows a notice; returns the notice once it is shown.

    The accessibility interface answers a press only when the item's action
    has run, and a notice's action runs until the notice is dismissed: the
    press goes on by itself meanwhile and ends with the notice.
    """
    run.session.start([str(HERE / "atspi_press.py"), "--timeout", str(START_TIMEOUT),
                       "Kadrelo", "menu item", item], "press")
    return window(run, state, title)


def settled(run, state, title):
    """The window once its frame has stayed put for half a second: the program
    may still move it once the desktop has framed it."""
    seen = []

    def same():
        seen.append(titled(state.desk.windows(), title))
        last = seen[-3:]
        return last[0] if len(last) == 3 and last[0] is not None and \
            all(w is not None and w.frame == last[0].frame for w in last) else None

    return run.session.wait_for(f"{title!r} settled", same, interval=0.25)


def check_place(run, state, kind, w):
    """Where the desktop honours the program's places (its X11 windows), the frame is there."""
    if w.x11:
        w = settled(run, state, w.title)
    else:
        run.report.note(f"{kind}: frame {w.frame[2]}x{w.frame[3]} at {w.frame[0]},{w.frame[1]}, "
                        f"placed by {state.desk.name} (a Wayland client cannot place windows)")
        return
    place = [layout.twips_to_pixels(t, state.scale) for t in layout.WINDOWS[kind]["place"]]
    leeway = max(1, state.scale)
    run.report.check(f"{kind} at its place",
                     all(abs(have - want) <= leeway for have, want in zip(w.frame, place)),
                     f"frame at {w.frame[0]},{w.frame[1]}, place {place[0]:g},{place[1]:g}")


def check_no_minimise(run, state, kind, w):
    """Where the desktop frames the window (X11) and honours what it asks for, no minimise."""
    said = f"{state.desk.name} {'offers' if w.minimise else 'offers no'} minimise"
    if not w.x11:
        return
    if state.desk.minimise_as_asked:
        run.report.check(f"{kind} cannot be minimised", not w.minimise, said)
    else:
        run.report.note(f"{kind}: {said}; it offers it to every window, whatever the window "
                        "asks for")


def check_no_maximise(run, state, kind, w):
    """The desktop offers no maximise; where the toolkit draws one, it leaves the size alone."""
    w = settled(run, state, w.title)
    spot = state.desk.button(w, "maximise") if not w.desktop_frame else None
    if spot is None:
        run.report.check(f"{kind} cannot be maximised", not w.maximise,
                         f"{state.desk.name} {'offers' if w.maximise else 'offers no'} maximise")
        return
    click_at(run, state, w.title, spot)
    time.sleep(1)
    after = titled(state.desk.windows(), w.title)
    run.report.check(f"{kind} cannot be maximised",
                     after is not None and not after.maximised and after.frame[2:] == w.frame[2:],
                     "the toolkit's maximise button clicked: " + (
                         "window gone" if after is None else
                         f"{'maximised' if after.maximised else 'not maximised'}, "
                         f"{after.frame[2]}x{after.frame[3]} (was {w.frame[2]}x{w.frame[3]})"))


# ----- the steps


def main_window(run, state):
    main = window(run, state, layout.MAIN_TITLE)
    state.main = main
    report, desk = run.report, state.desk
    if state.expect_x11 is not None:
        report.check("main window through " + ("Xwayland" if state.expect_x11 else "Wayland"),
                     main.x11 == state.expect_x11,
                     "an X11 client" if main.x11 else "a native Wayland client")
    report.check("main title whole", main.title == layout.MAIN_TITLE,
                 f"the compositor has {main.title!r}")
    if main.desktop_frame:
        bar = main.client[1] - main.frame[1]
        needed = titles.needed_frame_width(run.session, main.title, bar, desk.title_font,
                                           desk.title_elements)
        report.check("main title fits its title bar", main.frame[2] >= needed,
                     f"{desk.name}'s frame {main.frame[2]} px wide, {needed} px needed for the "
                     f"title and a {bar} px bar's buttons")
    else:
        report.note("main title bar drawn by the toolkit, not by the desktop: how much of the "
                    "title it shows is the toolkit's")
    check_place(run, state, "main", main)
    report.check("main can be minimised", main.minimise, f"{desk.name} offers "
                 + ("minimise" if main.minimise else "no minimise"))
    run.screenshot("main")


def main_maximise(run, state):
    """Last, since mutter misplaces a window that the toolkit's maximise was clicked on."""
    check_no_maximise(run, state, "main", needs(state.main, "main window"))


def instructions_and_beep(run, state):
    mark = state.streams.mark()
    press_control(run, "menu item", INSTRUCTIONS)
    w = window(run, state, INSTRUCTIONS)
    new = state.streams.wait_new(mark)
    run.report.check("beep plays once", len(new) == 1,
                     f"{len(new)} new playback stream(s) as the instructions opened" +
                     state.streams.players(new))
    check_place(run, state, "instructions", w)
    check_no_minimise(run, state, "instructions", w)
    check_no_maximise(run, state, "instructions", w)
    run.screenshot("instructions")
    press_control(run, "push button", layout.INSTRUCTIONS_CLOSE)
    gone(run, state, INSTRUCTIONS)


def beeps(run, state):
    """The playback streams, the desktop's own included, as the instructions open."""
    mark = state.streams.mark()
    press_control(run, "menu item", INSTRUCTIONS)
    window(run, state, INSTRUCTIONS)
    new = state.streams.wait_new(mark)
    press_control(run, "push button", layout.INSTRUCTIONS_CLOSE)
    gone(run, state, INSTRUCTIONS)
    return new


def bell_settings(run, state):
    """On X11 the beep is one sound whether or not XKB's AudibleBell is on
    (a desktop that plays the X bell may leave it on), and none once the
    player has turned the bell off with xset."""
    if not needs(state.main, "main window").x11:
        return
    try:
        try:
            run.session.run(["xkbset", "bell"], check=True)
        except RuntimeError as error:
            run.report.note(f"XKB's AudibleBell left as it is: {error}")
        else:
            new = beeps(run, state)
            run.report.check("beep plays once with XKB's AudibleBell on", len(new) == 1,
                             f"{len(new)} new playback stream(s)" + state.streams.players(new))
        run.session.run(["xset", "b", "off"], check=True)
        new = beeps(run, state)
        run.report.check("no beep after xset b off", not new,
                         f"{len(new)} new playback stream(s)" + state.streams.players(new))
    finally:
        run.session.run(["xset", "b", "on"])


def about_notice(run, state):
    needs(state.main, "main window")
    notice = open_notice(run, state, ABOUT, ABOUT)
    if notice.modal is not None:
        run.report.check("about notice modal", notice.modal,
                         f"{state.desk.name} has it as {'a' if notice.modal else 'no'} modal dialog")
    else:
        # A Wayland compositor is not told; a click on the blocked main
        # window's Training button must do nothing.
        click_training_button(run, state)
        time.sleep(1)
        opened = titled(state.desk.windows(), TRAINING) is not None
        run.report.check("about notice modal", not opened,
                         "the main window's Training button clicked behind it: " +
                         ("training opened" if opened else "nothing happened"))
    check_no_maximise(run, state, "about notice", notice)
    run.screenshot("about")
    press_control(run, "push button", layout.NOTICE_OK)
    gone(run, state, ABOUT)


def training_window(run, state):
    main = needs(state.main, "main window")
    click_training_button(run, state)
    training = window(run, state, TRAINING)
    check_place(run, state, "training", training)
    run.report.check("training transient for main", training.transient_for == main.title,
                     f"transient for {training.transient_for!r}")
    check_no_minimise(run, state, "training", training)
    run.screenshot("training")
    # mutter's idea of where a window is lags behind once the toolkit has
    # refused a maximise: the last thing done to the window, which is then
    # closed without a click.
    check_no_maximise(run, state, "training", training)
    press_control(run, "push button", END_TRAINING)
    gone(run, state, TRAINING)
    main_back(run, state, "after End training")


def training_no_way_out(run, state):
    """Where the desktop frames training (X11), it offers no close, and Alt+F4
    leaves it open. Natively on Wayland the compositor offers close whatever the
    window asks; there Alt+F4 counts as End training."""
    needs(state.main, "main window")
    click_training_button(run, state)
    training = settled(run, state, TRAINING)
    said = f"{state.desk.name} {'offers' if training.close else 'offers no'} close"
    if training.x11:
        run.report.check("training cannot be closed", not training.close, said)
        check_no_minimise(run, state, "training", training)
    else:
        run.report.note(f"training natively on Wayland: {said}, "
                        f"{'and' if training.minimise else 'but no'} minimise")
    state.desk.close_key(training)
    time.sleep(1)
    after = titled(state.desk.windows(), TRAINING)
    if training.x11:
        run.report.check("Alt+F4 leaves training open", after is not None and after.shown,
                         "still open" if after is not None and after.shown else "closed")
    else:
        run.report.note("Alt+F4 " + ("left training open" if after is not None else
                                     "closed training, as End training"))
    if after is not None:
        end_training(run, state)
    else:
        main_back(run, state, "after Alt+F4 on training")


def training_from_menu(run, state):
    """Menu Training hides the main window; End training shows it again where it was."""
    before = settled(run, state, needs(state.main, "main window").title)
    press_control(run, "menu item", TRAINING)
    window(run, state, TRAINING)
    main = titled(state.desk.windows(), layout.MAIN_TITLE)
    run.report.check("main window hidden by menu training", main is None or not main.shown,
                     "hidden" if main is None or not main.shown else "still shown")
    end_training(run, state)
    after = settled(run, state, layout.MAIN_TITLE)
    if after.x11 and after.frame[:2] != before.frame[:2]:
        # The program puts it back once the desktop has framed it, which a
        # busy machine may take a while to do.
        try:
            after = run.session.wait_for("main window back where it was", lambda: next(
                (w for w in [settled(run, state, layout.MAIN_TITLE)]
                 if w.frame[:2] == before.frame[:2]), None), BACK_TIMEOUT, interval=0.25)
        except NotReady:
            after = titled(state.desk.windows(), layout.MAIN_TITLE) or after
    if not after.x11:
        run.report.note(f"main back at {after.frame[0]},{after.frame[1]} (was {before.frame[0]},"
                        f"{before.frame[1]}), placed anew by {state.desk.name}")
        return
    run.report.check("main window back where it was", after.frame[:2] == before.frame[:2],
                     f"frame at {after.frame[0]},{after.frame[1]}, was at {before.frame[0]},"
                     f"{before.frame[1]}")


def end_training(run, state):
    """Clicks End training; the main window is then shown, and can open training again."""
    window(run, state, TRAINING)
    click_in(run, state, TRAINING, *layout.END_TRAINING)
    gone(run, state, TRAINING)
    main_back(run, state, "after End training")


def main_back(run, state, when):
    try:
        state.main = window(run, state, layout.MAIN_TITLE, timeout=BACK_TIMEOUT)
        shown = True
    except NotReady:
        shown = False
    main = titled(state.desk.windows(), layout.MAIN_TITLE)
    run.report.check(f"main window shown {when}", shown,
                     "shown" if shown else "minimised" if main and main.minimised else "hidden")
    return shown


def minimise(run, state, title):
    """Clicks the minimise button of the window's title bar; returns once the
    desktop has minimised it. The window may be back by then: the desktop
    activates the window behind as it minimises one, and the program may bring
    the minimised one back at that, before the screen is looked at again."""
    mark = state.desk.mark()
    click_title_button(run, state, title, "minimise")

    def minimised():
        w = titled(state.desk.windows(), title)
        return title in state.desk.minimised_since(mark) or w is not None and not w.shown

    run.session.wait_for(f"window {title!r} minimised", minimised, BACK_TIMEOUT, interval=0.2,
                         watch=[state.program])


def reach_behind(run, state, title):
    """Once the window with this title has been minimised, the player clicks
    the main window behind it. How the window came back, or None."""
    def back_already():
        # The desktop activates the main window as the other one goes.
        w = titled(state.desk.windows(), title)
        return w is not None and w.shown

    if back_already():
        return "back in front as the main window became active, before any click"
    main = titled(state.desk.windows(), layout.MAIN_TITLE)
    if main is not None and main.minimised:
        # Minimised along with it (KWin 6 minimises a modal dialog's main
        # window with the dialog): the player reaches for the main window in
        # the task bar, there being none to click.
        state.desk.bring_back(main)
        how = "back in front as the main window, minimised with it, came back from the task bar"
    else:
        try:
            click_middle(run, state, layout.MAIN_TITLE)
        except LookupError:
            if back_already():  # meanwhile, over the spot to click
                return "back in front as the main window became active, before any click"
            raise
        how = "back in front"
    try:
        window(run, state, title, timeout=BACK_TIMEOUT)
        return how
    except NotReady:
        return None


def stranded_training(run, state):
    """Training minimised with its own title-bar button; the player clicks the greyed main window."""
    needs(state.main, "main window")
    click_training_button(run, state)
    training = window(run, state, TRAINING)
    minimise(run, state, TRAINING)
    back = reach_behind(run, state, TRAINING)
    run.report.check("minimised training back on a click on the main window", bool(back),
                     back or "still off screen")
    run.screenshot("training-back")
    if back:
        end_training(run, state)
    else:
        # Left as it is, for the next step: training back as the overview or
        # the task bar brings it, and ended.
        state.desk.bring_back(training)
        press_control(run, "push button", END_TRAINING)
        gone(run, state, TRAINING)


def stranded_notice(run, state):
    """A notice minimised with its own title-bar button; the player clicks the blocked main window."""
    needs(state.main, "main window")
    notice = open_notice(run, state, ABOUT, ABOUT)
    if not notice.minimise:
        unminimisable_notice(run, state)
        return
    minimise(run, state, ABOUT)
    back = reach_behind(run, state, ABOUT)
    run.report.check("minimised notice back on a click on the main window", bool(back),
                     back or "still off screen")
    run.screenshot("notice-back")
    if not back:
        state.desk.bring_back(notice)
    press_control(run, "push button", layout.NOTICE_OK)
    gone(run, state, ABOUT)
    main_back(run, state, "after the notice")


def unminimisable_notice(run, state):
    """A desktop that keeps the notice with the window it blocks (mutter 44 and
    later attach a modal dialog to its parent) offers no minimise for it, while
    the toolkit's bar may still show the button: clicked, it leaves the notice
    in front, and there is nothing to be stranded by."""
    run.report.note(f"{state.desk.name} offers no minimise for the notice, a modal dialog it "
                    "keeps with the main window: nothing to bring back")
    mark = state.desk.mark()
    if state.desk.button(settled(run, state, ABOUT), "minimise") is not None:
        click_title_button(run, state, ABOUT, "minimise")
        time.sleep(1)
    w = titled(state.desk.windows(), ABOUT)
    seen = "minimised" if ABOUT in state.desk.minimised_since(mark) else \
        "shown" if w is not None and w.shown else "not shown"
    run.report.check("notice stays in front with no minimise", seen == "shown", seen)
    run.screenshot("notice-back")
    press_control(run, "push button", layout.NOTICE_OK)
    gone(run, state, ABOUT)
    main_back(run, state, "after the notice")


def stranded_main(run, state):
    """The main window minimised with its own title-bar button during training, then End training."""
    needs(state.main, "main window")
    click_training_button(run, state)
    window(run, state, TRAINING)
    minimise(run, state, layout.MAIN_TITLE)
    training = titled(state.desk.windows(), TRAINING)
    if training is not None and training.minimised:
        # Minimised with the main window (KWin): back as the task bar brings it.
        state.desk.bring_back(training)
    # Hidden with the main window (mutter), it has nothing to bring it back by.
    try:
        training = window(run, state, TRAINING, timeout=BACK_TIMEOUT)
    except NotReady:
        # Nothing of the program on screen: End training through the
        # accessibility interface, as only a screen reader could press it.
        run.report.note("training not on screen with the main window minimised: End training "
                        "pressed through the accessibility interface")
        press_control(run, "push button", END_TRAINING)
        gone(run, state, TRAINING)
        shown = main_back(run, state, "after End training with the main window minimised")
    else:
        click_in(run, state, TRAINING, *layout.END_TRAINING)
        gone(run, state, TRAINING)
        shown = main_back(run, state, "after End training with the main window minimised")
    if shown:
        # The player goes on: training opens again, and ends.
        click_training_button(run, state)
        window(run, state, TRAINING)
        end_training(run, state)
    else:
        state.desk.bring_back(titled(state.desk.windows(), layout.MAIN_TITLE))
        state.main = window(run, state, layout.MAIN_TITLE)


STEPS = (
    ("main window", main_window),
    ("instructions and beep", instructions_and_beep),
    ("bell settings", bell_settings),
    ("about notice", about_notice),
    ("training window", training_window),
    ("training from the menu", training_from_menu),
    ("training offers no way out", training_no_way_out),
)
STRANDING = (
    ("training minimised", stranded_training),
    ("notice minimised", stranded_notice),
    ("main window minimised in training", stranded_main),
)
LAST = (("main window maximised", main_maximise),)


def dismiss(run, state, title):
    """Closes the program's window with this title where it is open: its own
    button pressed through the accessibility interface, or else the close
    button of its title bar clicked."""
    w = titled(state.desk.windows(), title)
    if w is None:
        return
    state.desk.bring_back(w)
    try:
        press_control(run, "push button", {TRAINING: END_TRAINING, ABOUT: layout.NOTICE_OK,
                                           INSTRUCTIONS: layout.INSTRUCTIONS_CLOSE}[title])
    except BROKEN as error:
        spot = state.desk.button(settled(run, state, title), "close")
        if spot is None:
            raise
        run.report.note(f"{title!r} closed with its title bar's close button ({error})")
        click_at(run, state, title, spot)
    gone(run, state, title)


def play(run, desk, platform, expect_x11=None, stranding=True):
    """Runs the steps with the program on PLATFORM (None: the program's own choice)."""
    session = run.session
    state = types.SimpleNamespace(desk=desk, main=None, scale=run.condition.scale,
                                  expect_x11=expect_x11, streams=Streams(session))
    session.env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
    if session.installed:
        # As the player starts it: from its desktop entry, through the desktop.
        desk.launch(session.entry)
        state.program = session.launched()
    else:
        env = dict(session.env)
        if platform:
            env["QT_QPA_PLATFORM"] = platform
        state.program = session.start([run.args.program], "kadrelo", env=env)
    desk.pid = state.program.pid

    def recover(what):
        """Leaves only the main window open, so that a step that broke breaks
        no other: whatever fails here is reported, and the next window is
        still closed."""
        try:
            run.failure_screenshot(what)
        except BROKEN as error:
            run.report.note(f"no screenshot of the failure: {str(error).splitlines()[0]}")
        for title in (TRAINING, ABOUT, INSTRUCTIONS):
            try:
                dismiss(run, state, title)
            except BROKEN as error:
                run.report.note(f"{title!r} left open after the failure: {error}")

    for what, step in STEPS + (STRANDING if stranding else ()) + LAST:
        run.report.step(what, step, run, state, on_error=recover)
    session.stop(state.program)
    run.program_messages()
    state.streams.stop()
    run.step("appearance", appearance.check, run, "xcb" if expect_x11 else "wayland")
