"""The program's windows as a compositor reports them, one record each, from the
bottom of the stack to the top."""

import dataclasses


@dataclasses.dataclass(frozen=True)
class Window:
    title: str
    frame: tuple  # x, y, width, height of the outer frame, title bar included
    client: tuple  # the client area's
    minimised: bool
    shown: bool  # on screen: neither minimised nor hidden with another window
    modal: object  # True or False as the compositor knows it; None where it cannot
    x11: bool  # through Xwayland
    minimise: bool  # the compositor offers to minimise it
    maximise: bool  # or to maximise it
    maximised: bool
    transient_for: object  # the title of the window it belongs to, or None
    desktop_frame: bool  # the desktop draws its frame (not the toolkit)
    close: bool = True  # the compositor offers to close it (a close box, Alt+F4)


def titled(windows, title):
    """The first window with exactly this title, or None."""
    return next((w for w in windows if w.title == title), None)


class DesktopView:
    """A desktop's view of the program's windows; gnome.View and kwin.View say how."""

    name = ""  # the desktop's, for the checks' messages
    # The font of its title bars, and how many bar-high elements (buttons, the
    # window menu) share a bar with the title.
    title_font, title_elements = "", 0
    # Whether it offers minimise only to the windows that ask for it (X11's
    # Motif hints).
    minimise_as_asked = True

    def __init__(self, session, server):
        self.session = session
        self.server = server  # the compositor's process
        self.pid = None  # the program's, set by the scenario

    def mark(self):
        """A mark in the desktop's record of the windows it minimised."""
        raise NotImplementedError

    def minimised_since(self, mark):
        """The titles of the program's windows the desktop minimised since MARK."""
        raise NotImplementedError

    def close_key(self, window):
        """Activates the window and asks the desktop to close it as Alt+F4 does."""
        raise NotImplementedError
