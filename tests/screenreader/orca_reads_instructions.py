#!/usr/bin/env python3
"""Plays the program to Orca, the screen reader, and checks what it says when
the instructions window opens: the window's title, announced as a dialog, and
the first line of the instructions.

    orca_reads_instructions.py PROGRAM

Everything runs headless and private, in a session of the desktop tests'
runner (tests/desktop/session.py): an X server on a display number of its
own, a window manager, a session bus and an accessibility bus of its own, and
a temporary home, so Orca's first-run settings never touch the user's. Orca
reaches no speech server and no sound server: what it says goes only into its
debug log, which is read here. The program is driven with key presses, as a
screen-reader user drives it: Alt to the menu bar, Right to ヘルプ, Down to
操作方法, Return.

Exit status 0 when both were spoken, 1 when not, 2 when the run itself went
wrong (a server that did not start, a window that did not appear, Orca ended
from outside: "orca --replace" by the same user kills every other Orca).

ctest -L screenreader runs it on the build's program. KADRELO_ORCA_KEEP=1
keeps Orca's log and the run's other files (they are kept anyway when the
check fails); KADRELO_ORCA_TIMEOUT sets the seconds any one step may take
(60).
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent / "desktop"))

# pylint: disable=wrong-import-position
import spoken  # noqa: E402
from report import Report  # noqa: E402
from session import NotReady, Session  # noqa: E402

TITLE = "操作方法"
FIRST_LINE = "スタートを押し3秒たったら"
MAIN_TITLE = "Kadrelo-ぴったし3秒当てましょう-"
# Orca speaks a window's title followed by its role, in English here.
ROLE = "dialog"
STEP_TIMEOUT = float(os.environ.get("KADRELO_ORCA_TIMEOUT", "60"))
# After the focus lands on Close, the last thing the window announces, Orca
# is given this much longer.
AFTER_CLOSE = 3


class Orca:
    """Orca in a terminal of its own, speaking into a log that is read as it grows."""

    def __init__(self, session, work):
        self.session = session
        self.log = work / "orca.log"
        bin_folder = session.temp / "bin"
        bin_folder.mkdir()
        # Orca starts only when it is the only Orca of this user, and asks
        # pgrep. This pgrep is the real one, limited to the calling session:
        # Orca runs in a session of its own, that of the terminal script gives
        # it, so runs side by side, or the user's own Orca, do not stop it.
        real = shutil.which("pgrep")
        pgrep = bin_folder / "pgrep"
        pgrep.write_text("#!/bin/sh\n" + (f"exec '{real}' --session 0 \"$@\"\n" if real
                                          else "exit 1\n"))
        pgrep.chmod(0o755)
        pid_file = session.temp / "orca.pid"
        env = dict(session.env, PATH=f"{bin_folder}:{session.env.get('PATH', '')}")
        # Python buffers a file but not a terminal: through script's terminal
        # Orca's log is written line by line. Orca's debug log is where it
        # records every utterance.
        self.terminal = session.start(
            ["script", "-qfe", "-c", f"echo $$ >'{pid_file}'; exec orca --debug-file=/dev/tty",
             str(self.log)], env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL)
        self.wait("Orca", lambda: pid_file.exists() and pid_file.read_text().strip())
        self.wait("Orca to speak", lambda: self.spoken_since(0, "."))

    def size(self):
        return self.log.stat().st_size if self.log.exists() else 0

    def said(self, offset=0):
        if not self.log.exists():
            return []
        with open(self.log, "rb") as log:
            log.seek(offset)
            text = log.read().decode("utf-8", errors="replace")
        return list(spoken.utterances(text.splitlines(keepends=True)))

    def spoken_since(self, offset, pattern):
        return any(re.search(pattern, line) for line in self.said(offset))

    def alive(self):
        """Raises when Orca, once started, has ended: it must live until the end."""
        if self.terminal.poll() is None:
            return
        found = re.findall(rb'COMMAND_EXIT_CODE="(\d+)"', self.log.read_bytes()) \
            if self.log.exists() else []
        status = found[-1].decode() if found else str(self.terminal.returncode)
        # Orca --replace, or orca -s, ends every other Orca of the user with SIGKILL.
        hint = ", killed: was another Orca started with --replace?" if status == "137" else ""
        raise RuntimeError(f"Orca ended while the check ran (exit status {status}{hint})")

    def wait(self, what, probe, timeout=STEP_TIMEOUT):
        def checked():
            self.alive()
            return probe()

        self.session.wait_for(what, checked, timeout, interval=0.2)

    def announces(self, what, pattern, *keys):
        """Presses KEYS and waits for Orca to say something that matches."""
        mark = self.size()
        self.session.run(["xdotool", *keys], check=True)
        self.wait(f"Orca to announce {what}", lambda: self.spoken_since(mark, pattern))


def open_instructions(session, orca, state):
    program = session.start([state.program], "program",
                            env=dict(session.env, QT_QPA_PLATFORM="xcb",
                                     QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1"))
    orca.wait("Orca to announce the main window", lambda: orca.spoken_since(0, MAIN_TITLE))
    # The menu bar: Alt alone moves there, Right to ヘルプ, Down opens it on
    # its first item, 操作方法. Alt is held for a moment: pressed and released
    # in the same instant while Orca listens to the keys, it left the menu bar
    # at once.
    orca.announces("the menu bar", "メニュー", "keydown", "alt", "sleep", "0.2", "keyup", "alt")
    orca.announces("the help menu", "ヘルプ", "key", "Right")
    orca.announces("the menu item", TITLE, "key", "Down")
    # From here on, what Orca says is about the window that opens.
    state.mark = orca.size()
    session.run(["xdotool", "key", "Return"], check=True)
    orca.wait("the instructions window", lambda: session.run(
        ["xdotool", "search", "--all", "--pid", str(program.pid), "--name", f"^{TITLE}$"]).strip())

    def done():
        if all(orca.spoken_since(state.mark, pattern) for pattern in state.patterns):
            return True
        if state.close_seen is None and orca.spoken_since(state.mark, "閉じる"):
            state.close_seen = time.monotonic()
        return state.close_seen is not None and time.monotonic() - state.close_seen >= AFTER_CLOSE

    try:
        orca.wait("Orca to read the instructions window", done)
    except NotReady:
        pass  # judged below, on what was said by then
    orca.alive()


class State:
    def __init__(self, program):
        self.program = program
        self.mark = None
        self.close_seen = None
        self.patterns = (f"{TITLE} {ROLE}", FIRST_LINE)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__.strip())
    state = State(str(Path(sys.argv[1]).resolve()))
    report = Report("orca_reads_instructions")
    work = Path(tempfile.mkdtemp(prefix="kadrelo-orca."))
    with Session("orca", output=work) as session:
        env = session.env
        env.pop("LANGUAGE", None)
        # Orca's own words (role names, messages) in English, the program's in Japanese.
        env.update(LANG="C.UTF-8", LC_ALL="C.UTF-8")
        # Settings live in memory only, and no sound or speech server is
        # reachable: speech-dispatcher is neither found nor started, nothing
        # is ever heard.
        env.update(GSETTINGS_BACKEND="memory",
                   SPEECHD_ADDRESS=f"unix_socket:{session.runtime}/no-speech-dispatcher",
                   SPEECHD_CMD=str(session.temp / "no-speech-dispatcher"),
                   PULSE_SERVER=f"unix:{session.runtime}/no-pulseaudio")

        def desktop():
            session.session_bus()
            session.accessibility_bus()
            session.x_server((1024, 768))
            session.window_manager()
            return True

        orca = None
        if report.step("desktop", desktop):
            orca = report.step("Orca", Orca, session, work)
        if orca is not None:
            report.step("opening the instructions with the keyboard", open_instructions,
                        session, orca, state)
        said = orca.said(state.mark) if orca is not None and state.mark is not None else []
        print("Orca said, when the instructions window opened:")
        for line in said:
            print(f"  {line}")
        report.check("title announced as a dialog",
                     any(re.search(f"{TITLE} {ROLE}", line) for line in said),
                     f"the window's title \"{TITLE}\" followed by its role \"{ROLE}\"")
        report.check("first line spoken", any(FIRST_LINE in line for line in said),
                     f"the first line of the instructions \"{FIRST_LINE}\"")
    result = report.finish()
    if result == 0 and not os.environ.get("KADRELO_ORCA_KEEP"):
        shutil.rmtree(work, ignore_errors=True)
    else:
        print(f"Orca's log and the run's files are in {work}", file=sys.stderr)
    return result


if __name__ == "__main__":
    sys.exit(main())
