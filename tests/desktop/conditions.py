"""The desktops players have, one entry each.

A condition is the kind of session (see desktop_matrix.SESSIONS), a screen
size, a scale, a platform theme and a set of fonts. qt6ct-light and qt6ct-dark
set DejaVu Sans 11 as the application font, as KDE and LXQt users' themes do;
the dark one uses qt6ct's "darker" scheme.
"""

import dataclasses


@dataclasses.dataclass(frozen=True)
class Condition:
    # "x11" (Xvfb and openbox), "wayland" (headless weston), or a real
    # desktop: "xfwm4" (on Xvfb), "gnome-wayland" (headless GNOME Shell, the
    # program natively on Wayland), "gnome" (the same, the platform left to the
    # program), "kwin-wayland" (headless KWin, natively)
    session: str
    screen: tuple  # width, height in pixels
    scale: float = 1.0  # QT_SCALE_FACTOR
    theme: str = ""  # a qt6ct configuration folder beside this file, or none
    fonts: str = ""  # a fontconfig file in tests/fontconfig, or the system's


CONDITIONS = {
    "x11-1024x768-1": Condition("x11", (1024, 768), 1),
    "x11-1024x768-1.5": Condition("x11", (1024, 768), 1.5),
    "x11-1024x768-2": Condition("x11", (1024, 768), 2),
    "x11-1920x1080-1": Condition("x11", (1920, 1080), 1),
    "x11-1920x1080-1.25": Condition("x11", (1920, 1080), 1.25),
    "x11-1920x1080-1.5": Condition("x11", (1920, 1080), 1.5),
    "x11-1920x1080-1.75": Condition("x11", (1920, 1080), 1.75),
    "x11-1920x1080-2": Condition("x11", (1920, 1080), 2),
    "qt6ct-light": Condition("x11", (1920, 1080), 1, theme="qt6ct-light"),
    "qt6ct-dark": Condition("x11", (1920, 1080), 1.5, theme="qt6ct-dark"),
    "noto-cjk-only": Condition("x11", (1024, 768), 1.5, fonts="noto-cjk-only.conf"),
    "wayland": Condition("wayland", (1024, 768), 1),
    "xfwm4": Condition("xfwm4", (1280, 1024), 1),
    "gnome-wayland": Condition("gnome-wayland", (1280, 1024), 1),
    "gnome": Condition("gnome", (1280, 1024), 1),
    "kwin-wayland": Condition("kwin-wayland", (1280, 1024), 1),
}
