#!/usr/bin/env python3
"""Runs the real program on one desktop of the matrix and checks it from outside.

    desktop_matrix.py --list
    desktop_matrix.py CONDITION --program KADRELO --desktop-entry ENTRY
                      --output-dir DIR [--appearance-test TST_APPEARANCE]

Each condition (conditions.py) is a private session (session.py) of a kind:
Xvfb with openbox, or a headless weston with a sound server and an
accessibility bus, with a screen size, a scale, a platform theme and a set of
fonts; or a real desktop: XFCE's xfwm4 on Xvfb, a headless GNOME Shell (natively
on Wayland, or as a GNOME player starts the program), KDE's KWin on Wayland.
Each kind has its scenario, a list of named steps: scenario_x11.py drives the
program with xdotool and reads the window manager's view of its windows
(scenario_xfwm4.py adds the beep, the buttons and modality);
scenario_wayland.py drives it through its accessibility interface and asks the
sound server whether the beep played; scenario_compositor.py clicks on GNOME
and KWin with the desktop's own pointer and reads the compositor's view
(gnome.py, kwin.py). All run the appearance test (every caption fits, every
text readable) on the same server with the same settings.

Every step runs, whatever the ones before it did; a step that could not run
is a failure. The summary at the end names every failed check and step; the
exit status is 0 when all passed, 1 when a check failed, 2 when a step could
not run. Screenshots and logs go to the output directory.
"""

import argparse
import re
import shutil
import subprocess
import sys
from pathlib import Path

import gnome
import kwin
import scenario_compositor
import scenario_monitors
import scenario_tiling
import scenario_wayland
import scenario_x11
import scenario_xfwm4
import titles
from conditions import CONDITIONS
from report import Report
from session import Session

HERE = Path(__file__).resolve().parent
SOURCE_DIR = HERE.parent.parent


def x11_session(session, condition):
    session.session_bus()
    session.x_server(condition.screen)
    session.window_manager()


def wayland_session(session, condition):
    session.session_bus()
    session.accessibility_bus()
    session.wayland_compositor(condition.screen)
    session.sound_server()


def xfwm4_session(session, condition):
    session.session_bus()
    # Before the window manager, whose bell would play on it if it played one.
    session.sound_server()
    session.x_server(condition.screen)
    session.env["XDG_CURRENT_DESKTOP"] = "XFCE"
    session.window_manager(("xfwm4", "--compositor=off"))


def desktop_session(desktop, platform=None):
    """How a real desktop's session starts, DESKTOP being gnome or kwin, with
    the program installed for it to start on PLATFORM (None: the program's own
    choice); the start returns the desktop's view of the windows."""
    def start(session, condition):
        session.session_bus()
        session.accessibility_bus()
        # Before the desktop, which plays the X bell on it where it plays one.
        session.pipewire()
        # Qt speaks to the accessibility bus only when a screen reader asks
        # for it, or when told to always.
        env = {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"}
        if platform:
            env["QT_QPA_PLATFORM"] = platform  # as the player set it for the session
        session.install_program(session.args.program, session.args.desktop_entry, "kadrelo",
                                env)
        desktop.prepare(session, condition)
        view = desktop.View(session, session.wayland_compositor(condition.screen,
                                                                desktop.COMPOSITOR))
        view.ready()
        return view

    return start


def gnome_wayland(run):
    scenario_compositor.play(run, run.desktop, "wayland", expect_x11=False)


def gnome_by_default(run):
    # QT_QPA_PLATFORM unset, as a GNOME player starts the program: it picks Xwayland.
    scenario_compositor.play(run, run.desktop, None, expect_x11=True, stranding=False)


def kwin_wayland(run):
    run.desktop.pointer = run.args.kwin_pointer
    scenario_compositor.play(run, run.desktop, "wayland", expect_x11=False)


def kwin_by_default(run):
    # QT_QPA_PLATFORM unset, as a Plasma player starts the program: it picks Xwayland.
    run.desktop.pointer = run.args.kwin_pointer
    scenario_compositor.play(run, run.desktop, None, expect_x11=True)


# The real desktops' scenarios speak each desktop's own interfaces (its
# scripting, its pointer, its screenshots), which change between major
# versions; these are the versions they were made and checked on. On another,
# the condition is left out of --list, and a line on standard error, which
# CMake shows, says which and why: porting it is work still to do, not a pass.
DESKTOP_PACKAGES = {"gnome-wayland": "gnome-shell", "gnome": "gnome-shell",
                    "kwin-wayland": "kwin-wayland", "kwin": "kwin-wayland"}
SPOKEN_MAJORS = {"gnome-shell": {43, 48, 50}, "kwin-wayland": {5, 6}}


def installed_major(package):
    """The installed package's major version, or None when it is not installed."""
    try:
        version = subprocess.run(["dpkg-query", "-W", "-f=${Version}", package],
                                 capture_output=True, text=True, check=True).stdout
    except (OSError, subprocess.CalledProcessError):
        return None
    found = re.match(r"(?:\d+:)?(\d+)", version)
    return int(found.group(1)) if found else None


def unspoken(condition):
    """Why a real desktop's condition cannot run here, or None when it can. A
    desktop that is not installed at all is left in, to fail: the package list
    installs it."""
    package = DESKTOP_PACKAGES.get(condition.session)
    major = installed_major(package) if package else None
    if major is None or major in SPOKEN_MAJORS[package]:
        return None
    spoken = ", ".join(str(m) for m in sorted(SPOKEN_MAJORS[package]))
    return f"{package} {major} is installed; its scenario speaks {package} {spoken} only"


# Each kind of session: how it starts, and what is played on it.
SESSIONS = {
    "x11": (x11_session, scenario_x11.play),
    "wayland": (wayland_session, scenario_wayland.play),
    "monitors": (scenario_monitors.start, scenario_monitors.play),
    "xfwm4": (xfwm4_session, scenario_xfwm4.play),
    "gnome-wayland": (desktop_session(gnome, "wayland"), gnome_wayland),
    "gnome": (desktop_session(gnome), gnome_by_default),
    "kwin-wayland": (desktop_session(kwin, "wayland"), kwin_wayland),
    "kwin": (desktop_session(kwin), kwin_by_default),
    "i3": (scenario_tiling.start_i3, scenario_tiling.play_i3),
    "sway": (scenario_tiling.start_sway, scenario_tiling.play_sway),
}


class Run:
    """One condition's session, its report and its output."""

    def __init__(self, name, condition, args, session, report):
        self.name, self.condition, self.args = name, condition, args
        self.session, self.report = session, report
        self.output = session.output
        self.desktop = None  # the desktop's own view of the windows, where it has one
        self.title_font = titles.TITLE_FONT  # the window manager's, for the titles' room

    def step(self, what, function, *arguments):
        return self.report.step(what, function, *arguments, on_error=self.failure_screenshot)

    def screenshot(self, scene):
        path = self.session.screenshot(self.output / f"{self.name}-{scene}.png")
        self.report.note(f"screenshot {path}")
        return path

    def failure_screenshot(self, what):
        self.screenshot("failure-" + "-".join(what.split()))

    def program_messages(self):
        text = (self.output / "kadrelo.log").read_text(encoding="utf-8", errors="replace").strip()
        if text:
            self.report.note("the program said: " + text.replace("\n", "\n       "))


def configure(session, condition):
    """The condition's scale, theme and fonts, for every program of the session."""
    env = session.env
    env["QT_SCALE_FACTOR"] = f"{condition.scale:g}"
    if condition.theme:
        # Copied, so that nothing the programs write lands in the source tree.
        shutil.copytree(HERE / condition.theme, env["XDG_CONFIG_HOME"], dirs_exist_ok=True)
        env["QT_QPA_PLATFORMTHEME"] = "qt6ct"
    if condition.fonts:
        env["FONTCONFIG_FILE"] = str(SOURCE_DIR / "tests" / "fontconfig" / condition.fonts)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("condition", nargs="?", choices=sorted(CONDITIONS))
    parser.add_argument("--list", action="store_true", help="print the conditions' names")
    parser.add_argument("--program")
    parser.add_argument("--desktop-entry")
    parser.add_argument("--output-dir")
    parser.add_argument("--appearance-test", default="")
    parser.add_argument("--kwin-pointer", default="",
                        help="the built kwin_pointer, for real clicks on KWin")
    args = parser.parse_args()
    if args.list:
        listed = []
        for name, condition in CONDITIONS.items():
            reason = unspoken(condition)
            if reason:
                print(f"desktop_{name} is not registered: {reason}", file=sys.stderr)
            else:
                listed.append(name)
        print(";".join(listed))
        return 0
    if not (args.condition and args.program and args.desktop_entry and args.output_dir):
        parser.error("a condition, --program, --desktop-entry and --output-dir are needed")

    condition = CONDITIONS[args.condition]
    start, play = SESSIONS[condition.session]
    output = Path(args.output_dir)
    output.mkdir(parents=True, exist_ok=True)
    for stale in (*output.glob("*.png"), *output.glob("*.log")):
        stale.unlink()  # from an earlier run
    print(f"condition {args.condition}: {condition}", flush=True)
    report = Report(args.condition)
    # The font cache lasts between runs of the same condition, so that only
    # the first run scans the fonts.
    with Session(args.condition, output=output, cache=output / "cache") as session:
        session.args = args
        run = Run(args.condition, condition, args, session, report)
        configure(session, condition)
        run.desktop = run.step(f"{condition.session} session", start, session, condition)
        if not report.broken:
            play(run)
    return report.finish()


if __name__ == "__main__":
    sys.exit(main())
