"""A headless GNOME Shell of the session's own, and its view of the program's windows.

The shell answers org.gnome.Shell.Eval only in unsafe mode, which an
extension of the session's turns on; through it the tests read mutter's
windows, drive a virtual pointer that clicks like a real one (on mutter's
frames and on the toolkit's own title bars alike) and bring a window back as
the dock would. Screenshots come from the shell's own D-Bus interface.
"""

import ast
import json
import re
import subprocess
import time
from pathlib import Path
from typing import NamedTuple

from session import START_TIMEOUT, NotReady
from windowview import DesktopView, Window

COMPOSITOR = "gnome-shell"
EXTENSION = "kadrelo-tests@kadrelo.org"
HERE = Path(__file__).resolve().parent


class Bar(NamedTuple):
    """The toolkit's own title bar on Wayland: its height over the client area
    and the border around it, and where its buttons are: how far in from the
    right end of the bar, and down from its top."""

    height: int
    border: int
    buttons: dict
    button_y: int


# The toolkit's plain bar always has its three buttons.
BRADIENT = Bar(30, 3, {"close": 17, "maximise": 40, "minimise": 64}, 15)
# The toolkit's GNOME bar (as Qt 6.8 and 6.11 have it), a 38 px bar over a 1 px border,
# shows only the buttons of the desktop's layout, 24 px round ones 12 px apart
# from the right end. GNOME's own layout has only a close button: a player
# turns on minimise and maximise (in Tweaks, "appmenu:minimize,maximize,close")
# to have them, and the session's portal gives the bar that layout.
ADWAITA = Bar(39, 1, {"close": 24, "maximise": 60, "minimise": 96}, 20)
BUTTON_LAYOUT = "appmenu:minimize,maximize,close"
# mutter's title font (org.gnome.desktop.wm.preferences titlebar-font).
TITLE_FONT = "Cantarell Bold 11"

LEGACY_EXTENSION = """
const Main = imports.ui.main;
class Extension {
    enable() { enable(Main); }
    disable() { global.context.unsafe_mode = false; }
}
function init() { return new Extension(); }
"""
MODULE_EXTENSION = """
import * as Main from 'resource:///org/gnome/shell/ui/main.js';
export default class Extension {
    enable() { enable(Main); }
    disable() { global.context.unsafe_mode = false; }
}
"""
# Eval in unsafe mode; and the overview that the shell opens at start-up, left.
# The shell's main module, which a script given to Eval cannot import where
# extensions are modules, is kept where Eval finds it.
ENABLE = """
function enable(Main) {
    global.context.unsafe_mode = true;
    global._kadreloMain = Main;
    if (Main.layoutManager._startingUp)
        Main.layoutManager.connect('startup-complete', () => Main.overview.hide());
    else
        Main.overview.hide();
}
"""

WINDOWS = """
const Meta = imports.gi.Meta;
global.display.sort_windows_by_stacking(global.display.list_all_windows()).map(w => {
    const f = w.get_frame_rect(), c = w.frame_rect_to_client_rect(f);
    return {pid: w.get_pid(), title: w.get_title(), frame: [f.x, f.y, f.width, f.height],
            client: [c.x, c.y, c.width, c.height], minimized: w.minimized,
            hidden: w.is_hidden(), x11: w.get_client_type() === Meta.WindowClientType.X11,
            modal: w.get_window_type() === Meta.WindowType.MODAL_DIALOG,
            minimise: w.can_minimize(), maximise: w.can_maximize(), close: w.can_close(),
            // mutter 49 and later answer is_maximized() only.
            maximized: w.get_maximized ? w.get_maximized() !== 0 : w.is_maximized(),
            decorated: w.decorated,
            transient_for: w.get_transient_for() ? w.get_transient_for().get_title() : null};
})
"""

# Every window the shell minimises, in order, however soon it comes back: a
# window the program brings back at once is off screen for a moment only.
MINIMISED = """
if (!global._kadreloMinimised) {
    global._kadreloMinimised = [];
    const watch = w => w.connect('notify::minimized', () => {
        if (w.minimized)
            global._kadreloMinimised.push({pid: w.get_pid(), title: w.get_title()});
    });
    global.display.list_all_windows().forEach(watch);
    global.display.connect('window-created', (display, w) => watch(w));
}
global._kadreloMinimised.length
"""

# Every event at the time it is sent: an event stamped ahead of the clock
# makes mutter refuse focus changes until then.
POINTER = """
const Clutter = imports.gi.Clutter, GLib = imports.gi.GLib;
if (!global._kadreloPointer) {
    // Later shells reach the input backend through the stage's context.
    const backend = Clutter.get_default_backend ? Clutter.get_default_backend()
                                                : global.stage.context.get_backend();
    global._kadreloPointer = backend.get_default_seat()
        .create_virtual_device(Clutter.InputDeviceType.POINTER_DEVICE);
}
const pointer = global._kadreloPointer;
if (%d)
    pointer.notify_absolute_motion(GLib.get_monotonic_time(), %f, %f);
else
    pointer.notify_button(GLib.get_monotonic_time(), 1, Clutter.ButtonState.%s);
"""

# Alt+F4 from a virtual keyboard, through the shell's own key bindings.
ALT_F4 = """
const Clutter = imports.gi.Clutter, GLib = imports.gi.GLib;
if (!global._kadreloKeyboard) {
    const backend = Clutter.get_default_backend ? Clutter.get_default_backend()
                                                : global.stage.context.get_backend();
    global._kadreloKeyboard = backend.get_default_seat()
        .create_virtual_device(Clutter.InputDeviceType.KEYBOARD_DEVICE);
}
const keyboard = global._kadreloKeyboard;
for (const [key, state] of [[Clutter.KEY_Alt_L, 'PRESSED'], [Clutter.KEY_F4, 'PRESSED'],
                            [Clutter.KEY_F4, 'RELEASED'], [Clutter.KEY_Alt_L, 'RELEASED']])
    keyboard.notify_keyval(GLib.get_monotonic_time(), key, Clutter.KeyState[state]);
"""

# Whether the overview is gone, once the shell has started; hidden again where not.
OVERVIEW_LEFT = """
const Main = global._kadreloMain;
if (!Main.layoutManager._startingUp && Main.overview.visible)
    Main.overview.hide();
!Main.layoutManager._startingUp && !Main.overview.visible
"""


def version(session):
    """gnome-shell's major version: 45 and later load extensions as modules."""
    return int(re.search(r"(\d+)", session.run(["gnome-shell", "--version"], check=True)).group(1))


def toolkit_bar(session):
    """The title bar the toolkit draws on GNOME: its GNOME bar where it has one
    (a decoration plugin named adwaita), as it chooses when the desktop is GNOME
    and nothing else is asked for; else its plain one."""
    plugins = session.run(["qtpaths6", "--query", "QT_INSTALL_PLUGINS"], check=True).strip()
    found = Path(plugins) / "wayland-decoration-client"
    return ADWAITA if any(found.glob("*adwaita*")) else BRADIENT


def portal(session, condition):
    """The desktop portal's settings the toolkit's GNOME bar reads its buttons
    from. Where the program's windows are framed by mutter (it is on Xwayland),
    GNOME's own layout, which mutter's frames read there too."""
    native = condition.session == "gnome-wayland"
    layout = BUTTON_LAYOUT if native else session.run(
        ["gsettings", "get", "org.gnome.desktop.wm.preferences", "button-layout"],
        check=True).strip().strip("'")
    server = session.start([str(HERE / "gnome_portal.py"), layout], "portal")
    log = session.output / "portal.log"
    session.wait_for("the portal's settings", lambda: "answering" in log.read_text(),
                     START_TIMEOUT, interval=0.1, watch=[server])
    return server


def prepare(session, condition):
    """The shell's settings and extension, written before it starts, the
    system bus it looks for, and the portal the toolkit asks."""
    session.stand_in_system_bus()
    portal(session, condition)
    major = version(session)
    folder = Path(session.env["XDG_DATA_HOME"]) / "gnome-shell" / "extensions" / EXTENSION
    folder.mkdir(parents=True)
    (folder / "metadata.json").write_text(json.dumps(
        {"uuid": EXTENSION, "name": "Kadrelo tests", "description": "Eval for the tests",
         "shell-version": [str(major)]}))
    (folder / "extension.js").write_text(
        (MODULE_EXTENSION if major >= 45 else LEGACY_EXTENSION) + ENABLE)
    for schema, key, value in (
            ("org.gnome.shell", "enabled-extensions", f"['{EXTENSION}']"),
            ("org.gnome.shell", "welcome-dialog-last-shown-version", "'999'"),
            # Run as root, the shell shows a banner over the top of the screen.
            ("org.gnome.desktop.notifications", "show-banners", "false"),
            # No animation to wait for after a minimise.
            ("org.gnome.desktop.interface", "enable-animations", "false")):
        session.run(["gsettings", "set", schema, key, value], check=True)
    session.env["XDG_SESSION_TYPE"] = "wayland"
    session.env["XDG_CURRENT_DESKTOP"] = "GNOME"


class View(DesktopView):
    """The running shell, seen and driven over the session bus."""

    name = "GNOME"
    # mutter centres the title; GNOME's layout puts the close button at one end.
    title_font, title_elements = TITLE_FONT, 2

    pointer_used = False  # whether the pointer has clicked yet

    def eval(self, script):
        said = self.session.run(["gdbus", "call", "--session", "--dest", "org.gnome.Shell",
                                 "--object-path", "/org/gnome/Shell", "--method",
                                 "org.gnome.Shell.Eval", script])
        if not said.startswith("(true,"):
            raise RuntimeError(f"the shell's Eval answered {said.strip()[:300]!r}")
        # GVariant's text for (bs) reads as a Python tuple once its booleans do.
        text = ast.literal_eval("(True," + said.strip()[len("(true,"):])[1]
        return json.loads(text) if text else None

    def ready(self):
        """Waits until the shell answers; sets the session's X display and its key."""
        def answers():
            try:
                return self.eval("global.display.get_n_monitors()") == 1
            except RuntimeError:
                return False

        try:
            self.session.wait_for("the shell's answer", answers, START_TIMEOUT, interval=0.2,
                                  watch=[self.server])
        except NotReady as error:
            raise NotReady(f"gnome-shell {version(self.session)} does not answer Eval ({error}): "
                           "the tests' extension that turns on unsafe mode is not running "
                           "(see gnome-shell.log)") from error
        try:
            self.session.wait_for("the overview left", lambda: self.eval(OVERVIEW_LEFT),
                                  START_TIMEOUT, interval=0.2, watch=[self.server])
        except NotReady as error:
            raise NotReady(f"gnome-shell {version(self.session)} keeps the overview it opens at "
                           f"start-up over the windows ({error})") from error
        for variable in ("DISPLAY", "XAUTHORITY"):
            value = self.eval(f'imports.gi.GLib.getenv("{variable}")')
            if not value:
                raise NotReady(f"the shell has no {variable}: no Xwayland")
            self.session.env[variable] = value
        self.settings_daemon()
        self.eval(MINIMISED)
        self.bar = toolkit_bar(self.session)
        self.session.screenshooter = self.screenshot

    def settings_daemon(self):
        """The XSETTINGS daemon that a GNOME session starts once X11 is there:
        the X clients' fonts, scale and sounds come from it."""
        daemon = next((path for path in ("/usr/libexec/gsd-xsettings",
                                         "/usr/lib/gnome-settings-daemon/gsd-xsettings")
                       if Path(path).exists()), "gsd-xsettings")
        process = self.session.start([daemon], "gsd-xsettings")
        self.session.wait_for("gsd-xsettings", lambda: subprocess.run(
            ["gdbus", "wait", "--session", "--timeout", "1", "org.gnome.SettingsDaemon.XSettings"],
            env=self.session.env, capture_output=True, timeout=START_TIMEOUT).returncode == 0,
            START_TIMEOUT, watch=[process])

    def windows(self):
        found = []
        for w in self.eval(WINDOWS):
            if w["pid"] != self.pid:
                continue
            client = w["client"]
            if not w["x11"]:
                # The toolkit draws its own bar inside the surface.
                x, y, width, height = w["frame"]
                bar = self.bar
                client = [x + bar.border, y + bar.height, width - 2 * bar.border,
                          height - bar.height - bar.border]
            found.append(Window(
                title=w["title"], frame=tuple(w["frame"]), client=tuple(client),
                minimised=w["minimized"], shown=not w["minimized"] and not w["hidden"],
                modal=w["modal"] if w["x11"] else None, x11=w["x11"],
                minimise=w["minimise"], maximise=w["maximise"], maximised=w["maximized"],
                transient_for=w["transient_for"], desktop_frame=w["x11"] and w["decorated"],
                close=w["close"]))
        return found

    def mark(self):
        return self.eval("global._kadreloMinimised.length")

    def minimised_since(self, mark):
        return [w["title"] for w in self.eval(f"global._kadreloMinimised.slice({int(mark)})")
                if w["pid"] == self.pid]

    def button(self, window, which):
        """Where a title-bar button of the window is, or None where it has none."""
        if window.x11:
            return None  # mutter's frames: GNOME's layout shows only a close button
        x, y, width, _ = window.frame
        return x + width - self.bar.buttons[which], y + self.bar.button_y

    def click(self, x, y):
        """Moves the pointer to X,Y, sees that it is there, and clicks."""
        if not self.pointer_used and version(self.session) >= 50:
            # mutter 50's Xwayland loses the headless pointer's first press on
            # any of its windows: the first click goes to a harmless spot, the
            # title bar of the program's window there, left of its buttons.
            self.pointer_used = True
            under = [w for w in self.windows() if w.shown and w.frame[0] <= x < w.frame[0] +
                     w.frame[2] and w.frame[1] <= y < w.frame[1] + w.frame[3]]
            if under and under[-1].x11:
                frame, client = under[-1].frame, under[-1].client
                self.press_at(frame[0] + frame[2] // 4, (frame[1] + client[1]) // 2)
        self.pointer_used = True
        self.press_at(x, y)

    def press_at(self, x, y):
        def there():
            # From a pixel to the left: Xwayland (mutter 48) takes no position
            # from the motion that brings the pointer onto one of its windows,
            # only from the next; that first one is spent here.
            for along in (x - 1, x):
                self.eval(POINTER % (1, along, y, "PRESSED"))  # a motion only
                # mutter gives the pointer to the surface under it only at its
                # next frame: a press sooner goes to the surface it was over.
                time.sleep(0.2)
            return self.eval("global.get_pointer().slice(0, 2)") == [round(x), round(y)]

        self.session.wait_for(f"pointer at {x:g},{y:g}", there, interval=0.1)
        for button in ("PRESSED", "RELEASED"):
            self.eval(POINTER % (0, 0, 0, button))
            time.sleep(0.05)
        time.sleep(0.3)

    def bring_back(self, window):
        """Activates the window, as the dock or the overview does."""
        self.eval("global.display.list_all_windows().filter(w => w.get_pid() === %d && "
                  "w.get_title() === %s).forEach(w => w.activate(global.get_current_time()))"
                  % (self.pid, json.dumps(window.title)))

    def launch(self, entry):
        """Starts the program from its desktop entry, as the dash and the
        overview do, through the shell's app system."""
        said = self.eval("const app = imports.gi.Shell.AppSystem.get_default().lookup_app(%s);"
                         "app ? (app.activate(), 'started') : 'unknown'"
                         % json.dumps(entry.name))
        if said != "started":
            raise RuntimeError(f"the shell does not know {entry.name}")

    def close_key(self, window):
        self.bring_back(window)
        self.session.wait_for(f"{window.title!r} active", lambda: self.eval(
            "global.display.focus_window ? global.display.focus_window.get_title() : null")
            == window.title)
        self.eval(ALT_F4)

    def screenshot(self, path):
        said = self.session.run(["gdbus", "call", "--session", "--dest",
                                 "org.gnome.Shell.Screenshot", "--object-path",
                                 "/org/gnome/Shell/Screenshot", "--method",
                                 "org.gnome.Shell.Screenshot.Screenshot", "false", "false",
                                 str(path.resolve())])
        if not said.startswith("(true,"):
            raise RuntimeError(f"the shell took no screenshot: {said.strip()}")
        return path
