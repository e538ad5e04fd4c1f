"""A keyboard player on an X server with a window manager: real keys, held
down as a player holds them, with the X server repeating them.

The keys go through xdotool to whichever window the window manager gave the
focus; what they did is read through the program's accessibility interface
(atspi_state.py), since an empty line filed in the results list draws nothing.
Each step has a program of its own, so that what one step left behind
cannot stand in the next one's way.
"""

import json
import subprocess
import time
from pathlib import Path

import program as layout
from session import START_TIMEOUT, NotReady
from xevents import XEvents
from xwindows import XWindows

HERE = Path(__file__).resolve().parent
MAIN, TRAINING = "main", "training"
# The X server's key repeat: after 250 ms, 30 presses a second.
REPEAT_DELAY_MS, REPEAT_RATE = 250, 30


class Player:
    """The program started afresh, with its windows and its state as a screen
    reader sees them."""

    def __init__(self, run):
        self.run, self.session = run, run.session
        self.process = self.session.start([run.args.program], "kadrelo")
        self.windows = XWindows(self.session, self.process.pid, run.condition.scale)
        self.main = self.windows.find(layout.WINDOWS["main"]["title"], START_TIMEOUT,
                                      watch=[self.process])
        self.client, _ = self.windows.geometry(self.main)
        self.session.wait_for("the program on the accessibility bus", self.read,
                              START_TIMEOUT, interval=0.3, watch=[self.process])

    def stop(self):
        self.session.stop(self.process)

    def read(self):
        """The windows, buttons and lists (atspi_state.py), by kind of window;
        None while the program is not on the bus yet."""
        result = subprocess.run([str(HERE / "atspi_state.py"), "--timeout", "5", "Kadrelo"],
                                env=self.session.env, capture_output=True, text=True,
                                timeout=30, check=False)
        if result.returncode != 0:
            return None
        found = json.loads(result.stdout)
        titles = {MAIN: layout.MAIN_TITLE, TRAINING: "トレーニング"}
        return {kind: {"active": found["windows"][title]["active"],
                       "buttons": found["buttons"][title],
                       "lists": found["lists"][title]}
                for kind, title in titles.items() if title in found["windows"]}

    def wait_until(self, what, probe, timeout=5):
        """PROBE of the state, once it is true; the state when it never becomes so."""
        def settled():
            state = self.read()
            return state if state and probe(state) else None

        try:
            return self.session.wait_for(what, settled, timeout, interval=0.2)
        except NotReady:
            return self.read() or {}

    def results(self, state):
        lists = state.get(MAIN, {}).get("lists", {})
        return next(iter(lists.values()), None)

    def keys(self, *keys):
        self.windows.keys(*keys)

    def activate_main(self):
        self.windows.run(["xdotool", "windowactivate", "--sync", self.main], check=True)
        self.wait_until("main window active", lambda s: s.get(MAIN, {}).get("active"))


def focused(state, kind):
    buttons = state.get(kind, {}).get("buttons", {})
    return next((name for name, button in buttons.items() if button["focused"]), None)


def enabled(state, kind):
    buttons = state.get(kind, {}).get("buttons", {})
    return sorted(name for name, button in buttons.items() if button["enabled"])


def with_player(step):
    def play(run):
        player = Player(run)
        try:
            step(run, player)
        finally:
            player.stop()
    return play


def tab_to_start(player):
    """From the results list, where the focus starts, to Start, past the
    disabled Again."""
    player.activate_main()
    player.keys("Tab")
    state = player.wait_until("Start focused", lambda s: focused(s, MAIN) == "スタート")
    if focused(state, MAIN) != "スタート":
        raise NotReady(f"Tab put the focus on {focused(state, MAIN)}, not on Start")


@with_player
def held_return(run, player):
    """Return held two seconds on Start plays Start once and files nothing."""
    tab_to_start(player)
    player.windows.run(["xdotool", "keydown", "Return"], check=True)
    time.sleep(2)
    player.windows.run(["xdotool", "keyup", "Return"], check=True)
    time.sleep(0.5)
    state = player.read() or {}
    filed = player.results(state)
    run.report.check("held Return files nothing", filed == [],
                     f"{len(filed) if filed is not None else 'no'} line(s) filed: {filed}")
    run.report.check("held Return presses Start once",
                     enabled(state, MAIN) == sorted(["ストップ", "リストクリア"]) and
                     focused(state, MAIN) == "ストップ",
                     f"enabled {enabled(state, MAIN)}, focus on {focused(state, MAIN)}")


@with_player
def space_after_menu_training(run, player):
    """With the focus on Start, menu Training, End training: then Space alone
    plays a game."""
    tab_to_start(player)
    player.windows.open_menu(player.main)
    player.keys(*layout.KEYS_TO_TRAINING)
    training = player.windows.find(layout.WINDOWS["training"]["title"])
    player.wait_until("training active", lambda s: s.get(TRAINING, {}).get("active"))
    player.windows.click(training, *layout.END_TRAINING)
    player.windows.wait_gone("training window", layout.WINDOWS["training"]["title"])
    state = player.wait_until("main window active, the focus on Start",
                              lambda s: s.get(MAIN, {}).get("active") and
                              focused(s, MAIN) == "スタート")
    run.report.note(f"back from training: focus on {focused(state, MAIN)}")
    # Start, a second (no judgement), Stop, Again.
    player.keys("space")
    time.sleep(1)
    player.keys("space")
    time.sleep(0.3)
    player.keys("space")
    state = player.wait_until("a line filed", lambda s: player.results(s))
    filed = player.results(state)
    run.report.check("Space plays a game after menu training",
                     bool(filed) and len(filed) == 1 and filed[0] != "",
                     f"filed: {filed}; focus on {focused(state, MAIN)}")


@with_player
def keys_reach_training(run, player):
    """Training by its button, a click on the disabled main window: the next
    key press reaches the training window."""
    player.activate_main()
    player.windows.click(player.main, *player.windows.training_button(player.client[3]))
    player.windows.find(layout.WINDOWS["training"]["title"])
    state = player.wait_until("training active", lambda s: s.get(TRAINING, {}).get("active"))
    if focused(state, TRAINING) != "ストップ":
        raise NotReady(f"training opened with the focus on {focused(state, TRAINING)}")
    # On the results list, away from the title bar and the buttons; the
    # layout's area is the bottom of the client, under the menu bar.
    list_x, list_y = (twips / layout.TWIPS_PER_PIXEL for twips in layout.LIST1[:2])
    menu_bar = (player.client[3] / run.condition.scale
                - layout.MAIN_LAYOUT_HEIGHT / layout.TWIPS_PER_PIXEL)
    player.windows.click(player.main, list_x + 20, menu_bar + list_y + 10)
    state = player.wait_until("training active again",
                              lambda s: s.get(TRAINING, {}).get("active"), timeout=3)
    run.report.note("after the click: training "
                    + ("active" if state.get(TRAINING, {}).get("active") else "inactive"))
    stopped = sorted(["リセット", "トレーニング終了"])
    player.keys("space")  # Stop, on the training window
    state = player.wait_until("Stop pressed on training",
                              lambda s: enabled(s, TRAINING) == stopped)
    run.report.check("a key after a click on the main window reaches training",
                     enabled(state, TRAINING) == stopped,
                     f"training's enabled buttons {enabled(state, TRAINING)}")


def title_bar(player):
    """A spot on the main window's title bar, left of its buttons, in the
    screen's pixels."""
    _, frame = player.windows.geometry(player.main)
    top = player.client[1] - frame[1]
    return frame[0] + frame[2] // 4, frame[1] + top // 2


def close_box(player):
    """The close box at the right end of openbox's title bar."""
    _, frame = player.windows.geometry(player.main)
    top = player.client[1] - frame[1]
    return frame[0] + frame[2] - top // 2 - 2, frame[1] + top // 2


# How the disabled main window is activated while training is open.
ACTIVATIONS = {
    "its title bar clicked": lambda player: player.windows.run(
        ["xdotool", "mousemove", *map(str, title_bar(player)), "click", "1"], check=True),
    "its close box clicked": lambda player: player.windows.run(
        ["xdotool", "mousemove", *map(str, close_box(player)), "click", "1"], check=True),
    "a task bar activating it": lambda player: player.windows.run(
        ["xdotool", "windowactivate", player.main], check=True),
}


def active_since(events, start, window):
    """Whether the window was made the active one after the spy's line START."""
    return any(line.rstrip().endswith(f"{int(window):#x}") for line in events.lines[start:])


def keys_after_activation(run):
    """Training by its button; the disabled main window activated from outside
    its client area, as the window manager or a task bar does: the next Space
    reaches the training window."""
    for how, activate in ACTIVATIONS.items():
        player = Player(run)
        try:
            player.activate_main()
            player.windows.click(player.main, *player.windows.training_button(player.client[3]))
            player.windows.find(layout.WINDOWS["training"]["title"])
            player.wait_until("training active", lambda s: s.get(TRAINING, {}).get("active"))
            training = player.windows.find(layout.WINDOWS["training"]["title"])
            with XEvents(player.session, ["xprop", "-spy", "-root",
                                          "_NET_ACTIVE_WINDOW"]) as events:
                events.wait_until("the spy's first line", lambda: events.lines, START_TIMEOUT)
                start = len(events.lines)
                activate(player)
                # The window manager activates the main window first; training
                # takes the keys back from it.
                events.wait_until("main window active", lambda: active_since(
                    events, start, player.main), START_TIMEOUT)
                then = len(events.lines)
                try:
                    events.wait_until("training active again", lambda: active_since(
                        events, then, training), 5)
                except NotReady:
                    pass
            run.report.note(f"after {how}: the active windows were "
                            + " > ".join(events.lines[start:]))
            stopped = sorted(["リセット", "トレーニング終了"])
            player.keys("space")  # Stop, on the training window
            state = player.wait_until("Stop pressed on training",
                                      lambda s: enabled(s, TRAINING) == stopped)
            run.report.check(f"Space reaches training after {how}",
                             enabled(state, TRAINING) == stopped,
                             f"training's enabled buttons {enabled(state, TRAINING)}")
        finally:
            player.stop()


STEPS = (
    ("held Return on Start", held_return),
    ("Space after menu training", space_after_menu_training),
    ("keys reach training", keys_reach_training),
    ("keys after the main window is activated", keys_after_activation),
)


def play(run):
    session = run.session
    session.accessibility_bus()
    # Qt speaks to the accessibility bus only when a screen reader asks for
    # it, or when told to always.
    session.env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
    session.run(["xset", "r", "on"], check=True)
    session.run(["xset", "r", "rate", str(REPEAT_DELAY_MS), str(REPEAT_RATE)], check=True)
    for what, step in STEPS:
        run.step(what, step, run)
    run.program_messages()
