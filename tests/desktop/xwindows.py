"""The program's windows on an X server, as the window manager sees them.

Finds windows with xdotool, reads their geometry with xwininfo and xprop,
clicks and types with xdotool; all in a session's environment.
"""

import re

import program as layout

STEP_TIMEOUT = 10


class XWindows:
    def __init__(self, session, pid, scale):
        self.session = session
        self.pid = pid
        self.scale = scale

    def run(self, command, check=False):
        return self.session.run(command, check=check)

    def search(self, title):
        return self.run(["xdotool", "search", "--all", "--onlyvisible", "--pid", str(self.pid),
                         "--name", title]).split()

    def find(self, title, timeout=STEP_TIMEOUT, watch=()):
        """The id of the program's visible window whose title matches."""
        return self.session.wait_for(f"window {title!r}",
                                     lambda: (self.search(title) or [None])[0], timeout,
                                     watch=watch)

    def gone(self, title):
        return not self.search(title)

    def wait_gone(self, what, title, timeout=STEP_TIMEOUT):
        self.session.wait_for(f"{what} to close", lambda: self.gone(title), timeout)

    def name(self, window):
        return self.run(["xdotool", "getwindowname", window]).strip()

    def viewable(self, window):
        return "IsViewable" in self.run(["xwininfo", "-id", window])

    def read_geometry(self, window):
        info = self.run(["xwininfo", "-id", window])
        value = {key: int(number) for key, number in re.findall(
            r"(Absolute upper-left [XY]|Width|Height):\s+(-?\d+)", info)}
        extents = re.findall(r"\d+", self.run(["xprop", "-id", window, "_NET_FRAME_EXTENTS"]))
        if len(value) < 4 or len(extents) < 4:
            return None
        left, right, top, bottom = (int(e) for e in extents[:4])
        client = (value["Absolute upper-left X"], value["Absolute upper-left Y"],
                  value["Width"], value["Height"])
        frame = (client[0] - left, client[1] - top, client[2] + left + right,
                 client[3] + top + bottom)
        return client, frame

    def geometry(self, window):
        """The client's and the frame's rectangle, once the window manager has framed it.

        Settled: the same for half a second. A program may still move its
        window once the window manager has framed it.
        """
        seen = []

        def settled():
            seen.append(self.read_geometry(window))
            last = seen[-3:]
            return last[0] if len(last) == 3 and last[0] is not None and \
                last.count(last[0]) == 3 else None

        return self.session.wait_for("settled geometry", settled, STEP_TIMEOUT, interval=0.25)

    def click(self, window, x, y):
        """Clicks at logical pixels of a window's client area."""
        self.run(["xdotool", "mousemove", "--window", window, str(round(x * self.scale)),
                  str(round(y * self.scale)), "click", "1"], check=True)

    def open_menu(self, main):
        """Clicks the first menu of the main window's bar and waits for it to drop down."""
        self.click(main, *layout.MENU_BAR)

        def dropped():
            return any("_NET_WM_WINDOW_TYPE_DROPDOWN_MENU" in self.run(
                ["xprop", "-id", window, "_NET_WM_WINDOW_TYPE"]) for window in self.search(""))

        self.session.wait_for("menu to drop down", dropped)

    def dismiss_all_but(self, keep):
        """Escape on every visible window of the program but those in KEEP: a
        notice, a dialog or a menu that a step left open closes."""
        for window in self.search(""):
            if window not in keep:
                self.run(["xdotool", "windowactivate", "--sync", window, "key", "Escape"])

    def keys(self, *keys):
        self.run(["xdotool", "key", *keys], check=True)

    def press_return(self, window):
        """Return on a window, for the button that has the focus."""
        self.run(["xdotool", "windowactivate", "--sync", window, "key", "Return"])

    def training_button(self, client_height):
        return (layout.TRAINING_BUTTON_X,
                client_height / self.scale - layout.TRAINING_BUTTON_FROM_BOTTOM)
