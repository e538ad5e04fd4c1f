"""The outcome of a run of checks: each one named, every one run, all reported.

A check is a judgement with a name and what was seen. A step is a named piece
of a run that makes checks; a step that raises could not make them, and that
is a failure of its own: nothing that could not run counts as passed. A failed
or broken step never stops the ones after it.
"""

import subprocess
import traceback

# What a step may run into: a wait that timed out, a command that failed or
# hung, a window that was not there.
BROKEN = (TimeoutError, RuntimeError, subprocess.SubprocessError, OSError, LookupError,
          ValueError)


class Report:
    def __init__(self, name):
        self.name = name
        self.failed = []  # checks that failed
        self.broken = []  # steps that could not run

    def check(self, what, ok, detail):
        print(f"{'PASS' if ok else 'FAIL'} {what}: {detail}", flush=True)
        if not ok:
            self.failed.append(what)
        return ok

    def note(self, text):
        print(f"     {text}", flush=True)

    def step(self, what, function, *arguments, on_error=None):
        """Runs FUNCTION; returns its value, or None when it could not run."""
        try:
            return function(*arguments)
        except BROKEN as error:
            print(f"FAIL {what}: could not run: {error}", flush=True)
            # Where, from the step down to what gave up.
            frames = traceback.extract_tb(error.__traceback__)[1:]
            self.note("at " + " > ".join(f"{frame.filename.rpartition('/')[2]}:{frame.lineno} "
                                         f"({frame.name})" for frame in frames))
            self.broken.append(what)
            if on_error is not None:
                try:
                    on_error(what)
                except BROKEN:
                    pass  # what went wrong may be the very thing on_error needs
            return None

    def finish(self):
        """Prints the summary; the exit status: 0 passed, 1 a check failed, 2 a step broke."""
        if self.failed:
            print(f"{self.name}: {len(self.failed)} check(s) failed: {', '.join(self.failed)}")
        if self.broken:
            print(f"{self.name}: {len(self.broken)} step(s) could not run: "
                  f"{', '.join(self.broken)}")
        if self.broken:
            return 2
        if self.failed:
            return 1
        print(f"{self.name}: all checks passed")
        return 0
