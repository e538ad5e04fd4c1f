"""Tiling window managers: i3 on Xvfb, and sway headless with the program
natively on Wayland. Both float the program's windows (fixed sizes, dialogs)
and take windows out of view without minimising them: into a scratchpad,
which no bar shows, or onto another workspace.

Each step starts the program afresh, takes one of its windows away as a
player does with the window manager's own commands (i3-msg, swaymsg), and
checks that the player is never left without a window of the game in view or
marked urgent, and that a window the player moved on purpose, with nothing
hidden behind it, stays where the player put it. The window manager's tree
says where each window is; on i3 xdotool clicks, on sway (no client may send
input to another's windows) the accessibility interface presses the controls.

sway refuses to run as root: there it runs as the unprivileged user `nobody`,
with a runtime folder of its own; the program, run as the caller, reaches its
socket by its path.
"""

import json
import os
import re
import subprocess
from pathlib import Path

import program as layout
from session import START_TIMEOUT, NotReady
from xwindows import XWindows

HERE = Path(__file__).resolve().parent
TRAINING, ABOUT = "トレーニング", "バージョン情報"
SCRATCHPAD = "__i3_scratch"
# How long a window is given to come back, on a loaded machine.
BACK_TIMEOUT = 10
# How long a window the player moved is watched to see that it stays away:
# sway brought it back within 1.5 s.
STAYS_FOR = 3

CONFIG = """\
# i3 config file (v4)
font pango:DejaVu Sans 8
focus_follows_mouse no
"""
SWAY_CONFIG = """\
output HEADLESS-1 resolution {width}x{height}
focus_follows_mouse no
"""


# ----- the window managers' trees

def views(tree):
    """Every window in the tree with its workspace, from the window manager's
    JSON: (node, workspace name)."""
    found = []

    def walk(node, workspace):
        if node.get("type") == "workspace":
            workspace = node.get("name")
        if node.get("window") or node.get("app_id") is not None or node.get("pid"):
            if node.get("type") in ("con", "floating_con"):
                found.append((node, workspace))
        for child in node.get("nodes", []) + node.get("floating_nodes", []):
            walk(child, workspace)

    walk(tree, None)
    return found


class Tiling:
    """One window manager, spoken to through its IPC command (i3-msg or swaymsg)."""

    def __init__(self, session, command):
        self.session, self.command = session, command

    def ask(self, *arguments):
        said = self.session.run([self.command, *arguments])
        return json.loads(said) if said.strip() else None

    def do(self, command):
        said = self.ask(command)
        if not said or not all(answer.get("success") for answer in said):
            raise RuntimeError(f"{self.command} {command!r} answered {said}")

    def focused_workspace(self):
        return next((w["name"] for w in self.ask("-t", "get_workspaces") if w["focused"]), None)

    def find(self, pid, title):
        """The window of the program with this title: (node, workspace), or None."""
        for node, workspace in views(self.ask("-t", "get_tree")):
            if node.get("name") == title and (node.get("pid") in (None, pid)):
                return node, workspace
        return None

    def where(self, pid, title):
        """Where the window is, in words: in view, urgent, elsewhere."""
        found = self.find(pid, title)
        if found is None:
            return "not managed"
        node, workspace = found
        here = workspace == self.focused_workspace()
        return (f"on workspace {workspace}" + (" (the player's)" if here else "")
                + (", urgent" if node.get("urgent") else "")
                + ("" if node.get("visible", True) else ", not drawn"))

    def reachable(self, pid, title):
        """In view on the player's workspace, or marked urgent."""
        found = self.find(pid, title)
        if found is None:
            return False
        node, workspace = found
        # i3 tells no "visible": a floating window on the focused workspace is.
        return bool(node.get("urgent")) or (node.get("visible", True) and
                                            workspace == self.focused_workspace())


# ----- the sessions

def start_i3(session, condition):
    session.session_bus()
    session.x_server(condition.screen)
    config = session.temp / "i3.config"
    config.write_text(CONFIG)
    manager = session.start(["i3", "-c", str(config)], "i3")
    tiling = Tiling(session, "i3-msg")
    session.wait_for("i3's answer", lambda: subprocess.run(
        ["i3-msg", "-t", "get_version"], env=session.env, capture_output=True,
        timeout=START_TIMEOUT).returncode == 0, START_TIMEOUT, watch=[manager])
    return tiling


NOBODY = 65534


def start_sway(session, condition):
    session.session_bus()
    session.accessibility_bus()
    # The compositor's runtime folder, its own user's: sway makes its
    # sockets there.
    runtime = session.temp / "sway-runtime"
    runtime.mkdir(mode=0o700)
    os.chown(runtime, NOBODY, NOBODY)
    session.temp.chmod(0o755)
    config = session.temp / "sway.config"
    config.write_text(SWAY_CONFIG.format(width=condition.screen[0], height=condition.screen[1]))
    config.chmod(0o644)
    env = dict(session.env, XDG_RUNTIME_DIR=str(runtime), HOME=str(runtime),
               WLR_BACKENDS="headless", WLR_LIBINPUT_NO_DEVICES="1", WLR_RENDERER="pixman")
    env.pop("DISPLAY", None)
    manager = session.start(["setpriv", f"--reuid={NOBODY}", f"--regid={NOBODY}",
                             "--clear-groups", "sway", "-c", str(config)], "sway", env=env)

    def sockets():
        ipc = list(runtime.glob("sway-ipc.*.sock"))
        wayland = [path for path in runtime.glob("wayland-*") if path.is_socket()]
        return (ipc[0], wayland[0]) if ipc and wayland else None

    ipc, wayland = session.wait_for("sway's sockets", sockets, START_TIMEOUT, watch=[manager])
    session.env["SWAYSOCK"] = str(ipc)
    # By its path: the program's own runtime folder is the session's.
    session.env["WAYLAND_DISPLAY"] = str(wayland)
    session.env["QT_QPA_PLATFORM"] = "wayland"
    session.env["XDG_CURRENT_DESKTOP"] = "sway"
    tiling = Tiling(session, "swaymsg")

    def screenshot(path):
        session.run(["grim", str(path)], check=True)
        return path

    session.screenshooter = screenshot
    session.wait_for("sway's answer", lambda: subprocess.run(
        ["swaymsg", "-t", "get_version"], env=session.env, capture_output=True,
        timeout=START_TIMEOUT).returncode == 0, START_TIMEOUT, watch=[manager])
    return tiling


# ----- the player

class Player:
    """The program started afresh, on i3 driven with xdotool, on sway through
    its accessibility interface."""

    def __init__(self, run):
        self.run, self.session, self.tiling = run, run.session, run.desktop
        self.x11 = self.tiling.command == "i3-msg"
        self.env = dict(self.session.env, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        self.process = self.session.start([run.args.program], "kadrelo", env=self.env)
        self.pid = self.process.pid
        self.main_title = layout.MAIN_TITLE
        self.wait_managed(self.main_title)
        if self.x11:
            self.windows = XWindows(self.session, self.pid, run.condition.scale)
            self.main = self.windows.find(layout.WINDOWS["main"]["title"], START_TIMEOUT,
                                          watch=[self.process])
            # i3 sets no _NET_FRAME_EXTENTS: the client's height alone.
            self.height = self.session.wait_for("main window's height", lambda: next(
                (int(h) for h in re.findall(r"Height:\s+(\d+)", self.windows.run(
                    ["xwininfo", "-id", self.main]))), None), START_TIMEOUT)
        else:
            self.press("menu item", "操作方法", find_only=True)

    def stop(self):
        self.session.stop(self.process)

    def wait_managed(self, title, timeout=START_TIMEOUT):
        return self.session.wait_for(f"window {title!r} managed",
                                     lambda: self.tiling.find(self.pid, title), timeout,
                                     interval=0.1, watch=[self.process])

    def press(self, role, name, find_only=False, wait=True):
        """Presses a control through the accessibility interface; a press that
        opens a notice returns only once it is dismissed, so it is not waited for."""
        command = [str(HERE / "atspi_press.py"), "--timeout", str(START_TIMEOUT),
                   *(["--find-only"] if find_only else []), "Kadrelo", role, name]
        if not wait:
            self.session.start(command, "press", env=self.env)
            return
        done = subprocess.run(command, env=self.env, capture_output=True, text=True,
                              timeout=START_TIMEOUT * 3, check=False)
        if done.returncode != 0:
            raise RuntimeError(done.stderr.strip())

    def x_id(self, title):
        node, _ = self.wait_managed(title)
        return str(node["window"])

    def training_by_menu(self):
        if self.x11:
            self.windows.open_menu(self.main)
            self.windows.keys(*layout.KEYS_TO_TRAINING)
        else:
            self.press("menu item", TRAINING)
        self.wait_managed(TRAINING)

    def training_by_button(self):
        if self.x11:
            self.windows.click(self.main, *self.windows.training_button(self.height))
        else:
            self.press("push button", TRAINING)
        self.wait_managed(TRAINING)

    def about(self):
        if self.x11:
            self.windows.open_menu(self.main)
            self.windows.keys(*layout.KEYS_TO_ABOUT)
        else:
            self.press("menu item", ABOUT, wait=False)
        self.wait_managed(ABOUT)

    def move(self, title, where):
        """The window manager's command for the window: "scratchpad" or "to workspace 2"."""
        node, _ = self.wait_managed(title)
        self.tiling.do(f'[con_id={node["id"]}] move {where}')

    def click_main(self):
        """On the results list of the disabled main window, away from its buttons."""
        list_x, list_y = (twips / layout.TWIPS_PER_PIXEL for twips in layout.LIST1[:2])
        menu_bar = (self.height / self.run.condition.scale
                    - layout.MAIN_LAYOUT_HEIGHT / layout.TWIPS_PER_PIXEL)
        self.windows.click(self.main, list_x + 20, menu_bar + list_y + 10)

    def end_training(self):
        if self.x11:
            self.windows.click(self.x_id(TRAINING), *layout.END_TRAINING)
        else:
            self.press("push button", "トレーニング終了")
        self.session.wait_for("training closed",
                              lambda: self.tiling.find(self.pid, TRAINING) is None,
                              BACK_TIMEOUT, watch=[self.process])

    def back(self, title, timeout=BACK_TIMEOUT):
        """Whether the window is in view where the player is, or urgent, in time."""
        try:
            return self.session.wait_for(f"{title!r} back", lambda: self.tiling.reachable(
                self.pid, title), timeout, interval=0.1, watch=[self.process])
        except NotReady:
            return False

    def stays_away(self, title):
        """Whether the window stays out of the player's view for a while, as
        the player put it."""
        try:
            self.session.wait_for(f"{title!r} undone", lambda: self.tiling.reachable(
                self.pid, title), STAYS_FOR, interval=0.1, watch=[self.process])
        except NotReady:
            return True
        return False


def report_back(run, player, what, title):
    back = player.back(title)
    run.report.check(what, back, f"{title!r} {player.tiling.where(player.pid, title)}")
    run.screenshot("-".join(what.split()[:4]))
    return back


def scratchpad_alone(run, player):
    """Training by the menu hides the main window; training sent to the
    scratchpad would leave nothing of the game on screen: it comes back."""
    player.training_by_menu()
    player.move(TRAINING, "scratchpad")
    report_back(run, player, "training in the scratchpad comes back with main hidden", TRAINING)


def notice_in_scratchpad(run, player):
    """A notice blocks every window; sent to the scratchpad, it comes back."""
    player.about()
    player.move(ABOUT, "scratchpad")
    if report_back(run, player, "a notice in the scratchpad comes back", ABOUT):
        if player.x11:
            player.windows.press_return(player.x_id(ABOUT))
        else:
            player.press("push button", layout.NOTICE_OK)


def button_training_in_scratchpad(run, player):
    """Training by the button leaves the main window disabled; training sent to
    the scratchpad stays there until the player reaches for the main window,
    then comes back (or is marked urgent)."""
    player.training_by_button()
    player.move(TRAINING, "scratchpad")
    run.report.check("training sent to the scratchpad stays there", player.stays_away(TRAINING),
                     f"{TRAINING!r} {player.tiling.where(player.pid, TRAINING)}")
    player.click_main()
    report_back(run, player, "training back when the disabled main window is clicked",
                TRAINING)


def end_training_elsewhere(run, player):
    """The main window sent to workspace 2 during training; End training puts
    it where the player is, or marks it urgent."""
    player.training_by_button()
    player.move(player.main_title, "to workspace 2")
    player.session.wait_for("main window on workspace 2",
                            lambda: not player.tiling.reachable(player.pid, player.main_title),
                            BACK_TIMEOUT)
    player.end_training()
    report_back(run, player, "main window where the player is after End training",
                player.main_title)


def player_moves_kept(run, player):
    """Training by the button, sent to workspace 2 by the player: the main
    window is still in view, nothing is hidden behind training, and it stays
    on workspace 2."""
    player.training_by_button()
    player.move(TRAINING, "to workspace 2")
    run.report.check("training sent to workspace 2 stays there", player.stays_away(TRAINING),
                     f"{TRAINING!r} {player.tiling.where(player.pid, TRAINING)}")
    if player.x11:
        player.click_main()
        report_back(run, player, "training back from workspace 2 when the main window is clicked",
                    TRAINING)
    player.end_training()
    report_back(run, player, "main window in view after End training", player.main_title)


I3_STEPS = (
    ("training in the scratchpad, main hidden", scratchpad_alone),
    ("notice in the scratchpad", notice_in_scratchpad),
    ("training by the button in the scratchpad", button_training_in_scratchpad),
    ("End training with main on another workspace", end_training_elsewhere),
    ("training sent to another workspace", player_moves_kept),
)
# No pointer on a headless sway: the paths whose reach is a click are i3's.
SWAY_STEPS = (
    ("training in the scratchpad, main hidden", scratchpad_alone),
    ("notice in the scratchpad", notice_in_scratchpad),
    ("End training with main on another workspace", end_training_elsewhere),
    ("training sent to another workspace", player_moves_kept),
)


def each_with_its_program(run, steps):
    """Each step with the program started afresh for it, so that what one step
    left behind cannot stand in the next one's way."""
    for what, step in steps:
        player = run.step(f"{what}: the program", Player, run)
        if player is None:
            continue
        run.step(what, step, run, player)
        player.stop()
    run.program_messages()


def play_i3(run):
    each_with_its_program(run, I3_STEPS)


def play_sway(run):
    each_with_its_program(run, SWAY_STEPS)
