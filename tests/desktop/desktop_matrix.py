#!/usr/bin/env python3
"""Runs the real program on one desktop of the matrix and checks it from outside.

    desktop_matrix.py --list
    desktop_matrix.py CONDITION --program KADRELO --desktop-entry ENTRY
                      --output-dir DIR [--appearance-test TST_APPEARANCE]

Each condition (conditions.py) is a private session (session.py) of a kind:
Xvfb with openbox, or a headless weston with a sound server and an
accessibility bus, with a screen size, a scale, a platform theme and a set of
fonts. Each kind has its scenario, a list of named steps: scenario_x11.py
drives the program with xdotool and reads the window manager's view of its
windows; scenario_wayland.py drives it through its accessibility interface and
asks the sound server whether the beep played. Both run the appearance test
(every caption fits, every text readable) on the same server with the same
settings.

Every step runs, whatever the ones before it did; a step that could not run
is a failure. The summary at the end names every failed check and step; the
exit status is 0 when all passed, 1 when a check failed, 2 when a step could
not run. Screenshots and logs go to the output directory.
"""

import argparse
import shutil
import sys
from pathlib import Path

import scenario_wayland
import scenario_x11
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


# Each kind of session: how it starts, and what is played on it.
SESSIONS = {
    "x11": (x11_session, scenario_x11.play),
    "wayland": (wayland_session, scenario_wayland.play),
}


class Run:
    """One condition's session, its report and its output."""

    def __init__(self, name, condition, args, session, report):
        self.name, self.condition, self.args = name, condition, args
        self.session, self.report = session, report
        self.output = session.output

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
    args = parser.parse_args()
    if args.list:
        print(";".join(CONDITIONS))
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
        run = Run(args.condition, condition, args, session, report)
        configure(session, condition)
        run.step(f"{condition.session} session", start, session, condition)
        if not report.broken:
            play(run)
    return report.finish()


if __name__ == "__main__":
    sys.exit(main())
