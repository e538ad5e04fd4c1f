"""The program natively on a Wayland compositor, with a sound server of its own.

No Wayland client may see or send input to another's windows, so the program
is driven through its accessibility interface, as a screen reader drives it,
and the sound server tells whether the beep played.
"""

import subprocess
import time
import types
from pathlib import Path

import appearance
from session import START_TIMEOUT
from sound import Streams

HERE = Path(__file__).resolve().parent


def press(run, *arguments, timeout):
    return subprocess.run([str(HERE / "atspi_press.py"), "--timeout", str(START_TIMEOUT),
                           *arguments], env=run.session.env, capture_output=True, text=True,
                          timeout=timeout, check=False)


def menu_ready(run, state):
    found = press(run, "--find-only", "Kadrelo", "menu item", "操作方法",
                  timeout=START_TIMEOUT * 2)
    if found.returncode != 0:
        raise RuntimeError(found.stderr.strip())


def instructions_and_beep(run, state):
    # Only what the loading of the instructions window plays counts.
    before = state.streams.mark()
    # The help menu's first item, chosen through the accessibility
    # interface: its press action runs the same Click.
    driver = press(run, "Kadrelo", "menu item", "操作方法", "--then-window", "操作方法",
                   timeout=START_TIMEOUT * 3)
    run.report.check("instructions opened", driver.returncode == 0,
                     "; ".join(filter(None, (driver.stdout.strip(), driver.stderr.strip()))))
    new = state.streams.wait_new(before)
    streams = run.session.run(["pactl", "list", "short", "sink-inputs"]).strip()
    run.report.check("beep plays once on the sound server", len(new) == 1,
                     f"{len(new)} new playback stream(s)" +
                     (f"; still playing: {streams}" if streams else ""))
    time.sleep(0.5)  # the window drawn for the picture
    run.screenshot("instructions")


def play(run):
    session = run.session
    state = types.SimpleNamespace(streams=Streams(session))
    # Qt speaks to the accessibility bus only when a screen reader asks for
    # it, or when told to always.
    session.env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
    session.env["QT_QPA_PLATFORM"] = "wayland"
    program = session.start([run.args.program], "kadrelo")
    for what, step in (("menu reachable", menu_ready),
                       ("instructions and beep", instructions_and_beep)):
        run.step(what, step, run, state)
    session.stop(program)
    run.program_messages()
    state.streams.stop()
    run.step("appearance", appearance.check, run, "wayland")
