"""The desktops players have, one entry each.

A condition is the kind of session (see desktop_matrix.SESSIONS), a screen
size, a scale, a platform theme, a set of fonts and, for a session of kind
"monitors", the RandR monitors that share the screen. qt6ct-light and qt6ct-dark
set DejaVu Sans 11 as the application font, as KDE and LXQt users' themes do;
the dark one uses qt6ct's "darker" scheme.
"""

import dataclasses


@dataclasses.dataclass(frozen=True)
class Condition:
    # "x11" (Xvfb and openbox), "monitors" (the same, two
    # monitors), "wayland" (headless weston), or a real
    # desktop: "xfwm4" (on Xvfb), "gnome-wayland" (headless GNOME Shell, the
    # program natively on Wayland), "gnome" (the same, the platform left to the
    # program), "kwin-wayland" (headless KWin, natively), "kwin" (the same, the
    # platform left to the program), or a tiling window manager: "i3", "sway"
    session: str
    screen: tuple  # width, height in pixels
    scale: float = 1.0  # QT_SCALE_FACTOR
    theme: str = ""  # a qt6ct configuration folder beside this file, or none
    fonts: str = ""  # a fontconfig file in tests/fontconfig, or the system's
    monitors: tuple = ()  # RandR monitors on the screen, the primary first: x, y, width, height
    monitor_scales: tuple = ()  # QT_SCREEN_SCALE_FACTORS, one for each of the monitors


CONDITIONS = {
    # Plain openbox at scale 1 with the system's fonts. Other sizes and scales
    # on X11 are the offscreen appearance tests' (tst_appearance_scale_*):
    # the conditions below cover scales 1.5 and 2 on real servers.
    "x11-1024x768-1": Condition("x11", (1024, 768), 1),
    "qt6ct-light": Condition("x11", (1920, 1080), 1, theme="qt6ct-light"),
    "qt6ct-dark": Condition("x11", (1920, 1080), 1.5, theme="qt6ct-dark"),
    "noto-cjk-only": Condition("x11", (1024, 768), 1.5, fonts="noto-cjk-only.conf"),
    "wayland": Condition("wayland", (1024, 768), 1),
    # Two monitors on one screen, the primary first; the main window is later
    # moved to the second.
    "monitors-primary-right": Condition("monitors", (3840, 1080), 1, monitors=(
        (1920, 0, 1920, 1080), (0, 0, 1920, 1080))),
    "monitors-primary-below": Condition("monitors", (1920, 1848), 1, monitors=(
        (0, 1080, 1024, 768), (0, 0, 1920, 1080))),
    "monitors-none-at-origin": Condition("monitors", (3200, 1080), 1, monitors=(
        (1280, 0, 1920, 1080), (0, 56, 1280, 1024))),
    "xfwm4": Condition("xfwm4", (1280, 1024), 1),
    "gnome-wayland": Condition("gnome-wayland", (1280, 1024), 1),
    "gnome": Condition("gnome", (1280, 1024), 1),
    "kwin-wayland": Condition("kwin-wayland", (1280, 1024), 1),
    "kwin": Condition("kwin", (1280, 1024), 1),
    # The screens changing under the program (scenario_monitors.py): the
    # monitor on the right removed and added back; one monitor, the whole
    # screen, made smaller and larger again; a monitor at scale 1 and one at 2.
    "monitors-right-removed": Condition("monitors", (3840, 1080), 1, monitors=(
        (0, 0, 1920, 1080), (1920, 0, 1920, 1080))),
    "monitors-screen-shrinks": Condition("monitors", (3840, 1080), 1, monitors=(
        (0, 0, 3840, 1080),)),
    "monitors-two-scales": Condition("monitors", (3840, 1080), 1, monitors=(
        (0, 0, 1920, 1080), (1920, 0, 1920, 1080)), monitor_scales=(1, 2)),
}

# Tiling window managers that take windows away without minimising them
# (scratchpads, workspaces): i3 on Xvfb, sway natively on Wayland
# (scenario_tiling.py).
TILING = {"i3": Condition("i3", (1280, 1024)), "sway": Condition("sway", (1280, 1024))}
CONDITIONS.update(TILING)

# A keyboard player on openbox, who holds keys down and plays on after
# training; only the keyboard steps run there (scenario_keyboard.py).
KEYBOARD = {"x11-keyboard": Condition("x11", (1024, 768), 1)}
CONDITIONS.update(KEYBOARD)
