"""A headless KWin on Wayland of the session's own, and its view of the program's windows.

KWin's scripting reads its windows (KWin prints a script's print() lines on
its standard error, which the session keeps as kwin.log); a small Wayland
client (kwin_pointer.c) clicks through KWin's fake-input protocol like a real
pointer; screenshots come from KWin's ScreenShot2 interface, or, where KWin
draws into a window of an X server (session.kwin), from that server. Fake
input and ScreenShot2 are restricted interfaces that KWin opens to the
session's tests when told to.
"""

import json
import os
import re
import shutil
import time
import uuid
from pathlib import Path

from session import START_TIMEOUT
from windowview import DesktopView, Window

HERE = Path(__file__).resolve().parent
COMPOSITOR = "kwin"
# Breeze's title bar by KWin's major version: the step between its buttons'
# centres, from the right end of the frame close, maximise and minimise, each
# where the window has it; the first button's centre from that end;
# and the buttons' height in the bar.
BREEZE = {5: (27, 22, 18), 6: (30, 19, 18)}
# KWin's title font (kdeglobals' activeFont).
TITLE_FONT = "Noto Sans 10"

# From the bottom of the stack to the top. KWin 5 calls a window a client;
# KWin 6 does not.
WINDOWS = """
var all = workspace.windowList ? workspace.windowList() : workspace.clientList();
all.sort(function (a, b) { return a.stackingOrder - b.stackingOrder; });
all.forEach(function (c) {
    // An X11 window's buffer is its whole frame; its client area is apart.
    // KWin 5 does not tell it: then the X server does (View.x11_clients).
    var f = c.frameGeometry, b = c.bufferGeometry, x = c.clientGeometry || f;
    print("kadrelo-window " + JSON.stringify({pid: c.pid, title: c.caption,
        frame: [f.x, f.y, f.width, f.height], client: [b.x, b.y, b.width, b.height],
        x11client: c.clientGeometry ? [x.x, x.y, x.width, x.height] : null,
        minimized: c.minimized, hidden: c.hidden === true,
        x11: c.x11Client === true || c.windowId !== undefined && c.windowId !== 0,
        modal: c.modal, minimise: c.minimizable, maximise: c.maximizable, close: c.closeable,
        maximized: c.maximizeMode !== undefined && c.maximizeMode !== 0,
        noBorder: c.noBorder,
        transientFor: c.transient && c.transientFor ? c.transientFor.caption : null}));
});
"""
BRING_BACK = """
var all = workspace.windowList ? workspace.windowList() : workspace.clientList();
all.forEach(function (c) {
    if (c.pid === %d && c.caption === %s) {
        c.minimized = false;
        if (workspace.windowList) workspace.activeWindow = c; else workspace.activeClient = c;
    }
});
"""
# Alt+F4: the window activated, then KWin's "Close Window" action, to which
# Alt+F4 is bound (the session's KWin runs without global shortcuts). It
# closes only a window that KWin counts as closeable.
CLOSE_KEY = """
var all = workspace.windowList ? workspace.windowList() : workspace.clientList();
all.forEach(function (c) {
    if (c.pid === %d && c.caption === %s) {
        if (workspace.windowList) workspace.activeWindow = c; else workspace.activeClient = c;
        workspace.slotWindowClose();
    }
});
"""
# Every window KWin minimises, printed as it does, however soon it comes back:
# a window the program brings back at once is off screen for a moment only.
# KWin 5 and 6 alike tell of a window's minimising and of each new window.
MINIMISED = """
function watch(c) {
    c.minimizedChanged.connect(function () {
        if (c.minimized)
            print("kadrelo-minimised " + JSON.stringify({pid: c.pid, title: c.caption}));
    });
}
(workspace.windowList ? workspace.windowList() : workspace.clientList()).forEach(watch);
(workspace.windowAdded || workspace.clientAdded).connect(watch);
"""


def prepare(session, _condition):
    """Lets the tests use KWin's restricted interfaces; written before it starts."""
    env = session.env
    env.update(XDG_SESSION_TYPE="wayland", XDG_CURRENT_DESKTOP="KDE",
               KWIN_WAYLAND_NO_PERMISSION_CHECKS="1", KWIN_SCREENSHOT_NO_PERMISSION_CHECKS="1",
               # Where KWin 6 logs a script's print() lines only when asked to.
               QT_LOGGING_RULES="kwin_scripting.debug=true")
    # KWin 5 lets a program take screenshots when a desktop entry with that
    # program as its Exec names the interface; it reads the entries at start.
    applications = Path(env["XDG_DATA_HOME"]) / "applications"
    applications.mkdir(parents=True, exist_ok=True)
    (applications / "kadrelo-tests-screenshot.desktop").write_text(
        "[Desktop Entry]\nType=Application\nName=Kadrelo tests' screenshots\n"
        f"Exec={os.path.realpath('/usr/bin/python3')}\nNoDisplay=true\n"
        "X-KDE-DBUS-Restricted-Interfaces=org.kde.KWin.ScreenShot2\n")
    for builder in ("kbuildsycoca6", "kbuildsycoca5"):
        if shutil.which(builder):
            session.run([builder], timeout=60)
            break


class View(DesktopView):
    """The running KWin, seen through its scripting and clicked through fake input."""

    name = "KWin"
    # Breeze's bar: the window menu, the title, then two buttons.
    title_font, title_elements = TITLE_FONT, 3
    # KWin 5 and 6 offer minimise to every normal window and dialog, on X11
    # too, whatever its Motif hints ask (only the player's window rules take
    # it away); close they take away as the hints ask.
    minimise_as_asked = False

    def __init__(self, session, server):
        super().__init__(session, server)
        self.pointer = ""  # the built kwin_pointer, set by the scenario
        self.log = session.output / "kwin.log"
        self.bar = None  # Breeze's title bar of the KWin that runs, once it answers
        self.x11_pid = None  # the program's PID and whether it is an X11 client

    def call(self, path, method, *arguments):
        return self.session.run(["gdbus", "call", "--session", "--dest", "org.kde.KWin",
                                 "--object-path", path, "--method", method, *arguments],
                                check=True)

    def script(self, text, keep=False):
        """Runs a KWin script; returns the lines it printed that start with kadrelo-.
        A script kept goes on running, and printing, until KWin ends."""
        name = "kadrelo" + uuid.uuid4().hex
        path = self.session.temp / f"{name}.js"
        path.write_text(f'{text}\nprint("kadrelo-end {name}");\n')
        start = self.log.stat().st_size
        number = re.search(r"(\d+)", self.call("/Scripting", "org.kde.kwin.Scripting.loadScript",
                                               str(path), name)).group(1)
        try:
            try:
                self.call(f"/Scripting/Script{number}", "org.kde.kwin.Script.run")  # KWin 6
            except RuntimeError:
                self.call(f"/{number}", "org.kde.kwin.Script.run")  # KWin 5

            def printed():
                with open(self.log, encoding="utf-8", errors="replace") as log:
                    log.seek(start)
                    text = log.read()
                failed = [line for line in text.splitlines() if f"{path}:" in line]
                if failed:
                    raise RuntimeError("KWin's script failed: " + "; ".join(failed))
                return text if f"kadrelo-end {name}" in text else None

            text = self.session.wait_for("output of the script", printed)
        finally:
            if not keep:
                self.call("/Scripting", "org.kde.kwin.Scripting.unloadScript", name)
            path.unlink()
        return [line.partition("kadrelo-")[2] for line in text.splitlines()
                if "kadrelo-" in line and f"kadrelo-end {name}" not in line]

    def ready(self):
        def answers():
            try:
                self.call("/KWin", "org.kde.KWin.currentDesktop")
                return True
            except RuntimeError:
                return False

        self.session.wait_for("KWin's answer", answers, START_TIMEOUT, interval=0.2,
                              watch=[self.server])
        version = re.search(r"KWin version: (\d+)",
                            self.call("/KWin", "org.kde.KWin.supportInformation"))
        if version is None:
            raise RuntimeError("KWin's support information names no version")
        self.bar = BREEZE[6 if int(version.group(1)) >= 6 else 5]
        self.script(MINIMISED, keep=True)
        self.session.screenshooter = self.screenshot

    def x11_client_area(self, frame):
        """The client area of the program's X11 window that lies within FRAME,
        as the X server has it."""
        x, y, width, height = frame
        for client in re.findall(r"0x[0-9a-f]+", self.session.run(
                ["xprop", "-root", "_NET_CLIENT_LIST"])):
            if self.session.run(["xprop", "-id", client, "_NET_WM_PID"]).rpartition(" ")[2] \
                    .strip() != str(self.pid):
                continue
            info = self.session.run(["xwininfo", "-id", client])
            found = [re.search(rf"{name}:\s+(-?\d+)", info) for name in (
                "Absolute upper-left X", "Absolute upper-left Y", "Width", "Height")]
            if not all(found):
                continue  # gone meanwhile
            area = [int(value.group(1)) for value in found]
            if x <= area[0] and area[0] + area[2] <= x + width and y <= area[1] and \
                    area[1] + area[3] <= y + height:
                return area
        return list(frame)

    def on_x11(self):
        """Whether the program is an X11 client of Xwayland: KWin 6's scripting
        does not tell, but the window manager's client list on the X server does."""
        if self.x11_pid is None or self.x11_pid[0] != self.pid:
            clients = re.findall(r"0x[0-9a-f]+", self.session.run(
                ["xprop", "-root", "_NET_CLIENT_LIST"]))
            pids = {self.session.run(["xprop", "-id", c, "_NET_WM_PID"]).rpartition(" ")[2]
                    .strip() for c in clients}
            self.x11_pid = (self.pid, str(self.pid) in pids)
        return self.x11_pid[1]

    def windows(self):
        found = []
        for line in self.script(WINDOWS):
            w = json.loads(line.partition(" ")[2])
            if w["pid"] != self.pid:
                continue
            if not w["x11"] and "DISPLAY" in self.session.env:
                w["x11"] = self.on_x11()
            if w["x11"]:
                w["client"] = w["x11client"] or self.x11_client_area(w["frame"])
            found.append(Window(
                title=w["title"], frame=tuple(w["frame"]), client=tuple(w["client"]),
                minimised=w["minimized"], shown=not w["minimized"] and not w["hidden"],
                modal=w["modal"] if w["x11"] else None, x11=w["x11"],
                minimise=w["minimise"], maximise=w["maximise"], maximised=w["maximized"],
                transient_for=w["transientFor"], desktop_frame=not w["noBorder"],
                close=w["close"]))
        return found

    def mark(self):
        return self.log.stat().st_size

    def minimised_since(self, mark):
        with open(self.log, encoding="utf-8", errors="replace") as log:
            log.seek(mark)
            text = log.read()
        found = [json.loads(line.partition("kadrelo-minimised ")[2])
                 for line in text.splitlines() if "kadrelo-minimised " in line]
        return [w["title"] for w in found if w["pid"] == self.pid]

    def button(self, window, which):
        """Where a title-bar button of the window is, or None where it has none."""
        x, y, width, _ = window.frame
        # From the right end: close, maximise, minimise, each where offered.
        offered = [button for button, shown in (("close", window.close),
                                                ("maximise", window.maximise),
                                                ("minimise", window.minimise)) if shown]
        if which not in offered:
            return None
        steps = offered.index(which)
        step, first_from_right, button_y = self.bar
        return x + width - first_from_right - steps * step, y + button_y

    def click(self, x, y):
        if not self.pointer:
            raise RuntimeError("kwin_pointer is not built (it needs wayland-client and "
                               "plasma-wayland-protocols): no pointer clicks on KWin")
        self.session.run([self.pointer, str(round(x)), str(round(y))], check=True)
        time.sleep(0.3)

    def bring_back(self, window):
        """Unminimises and activates the window, as the task manager does."""
        self.script(BRING_BACK % (self.pid, json.dumps(window.title)))

    def launch(self, entry):
        """Starts the program from its desktop entry. Plasma's own launchers
        (the task manager, KRunner) belong to plasmashell, which the session
        does not run: GLib's launcher reads the entry by the same freedesktop
        desktop-entry rules."""
        self.session.run(["gio", "launch", str(entry)], check=True)

    def close_key(self, window):
        self.script(CLOSE_KEY % (self.pid, json.dumps(window.title)))

    def screenshot(self, path):
        arguments = self.server.args
        if "--x11-display" in arguments:
            # KWin draws the workspace into a window that fills its own X
            # server's screen.
            display = arguments[arguments.index("--x11-display") + 1]
            self.session.run(["import", "-silent", "-window", "root", str(path)], check=True,
                             env=dict(self.session.env, DISPLAY=display))
        else:
            self.session.run([str(HERE / "kwin_screenshot.py"), str(path)], check=True,
                             timeout=30)
        return path
