"""What the X server tells of some windows, as it tells it.

    with XEvents(session, ["xev", "-id", window, "-event", "structure"]) as events:
        events.wait_until("frame on the monitor", lambda: ..., timeout=1)

Each watcher is a program that prints a line for each event it is sent
(`xev -event structure` for a window's moves, maps and unmaps, `xprop -spy` for
a property's changes), started in the session and ended by its PID. A wait
looks at the windows again whenever a watcher prints something, and gives up
at its timeout: it reacts to the server's events, with the timeout as its one
bounded fallback.
"""

import os
import select
import subprocess
import time

from session import NotReady


class XEvents:
    def __init__(self, session, *commands):
        self.session = session
        # Line by line: into a pipe, a watcher's standard output would keep
        # its lines until a buffer is full.
        self.watchers = [session.start(["stdbuf", "-oL", *command], stdout=subprocess.PIPE,
                                       stderr=subprocess.DEVNULL) for command in commands]
        self.lines = []  # everything the watchers printed, in order

    def __enter__(self):
        return self

    def __exit__(self, *exception):
        self.close()

    def close(self):
        for watcher in self.watchers:
            self.session.stop(watcher)
            watcher.stdout.close()
        self.watchers = []

    def _read(self, seconds):
        """Waits up to SECONDS for a watcher to print; true when one did."""
        pipes = [watcher.stdout for watcher in self.watchers]
        ready = select.select(pipes, [], [], max(0.0, seconds))[0] if pipes else []
        for pipe in ready:
            chunk = os.read(pipe.fileno(), 65536)
            if chunk:
                self.lines.extend(chunk.decode(errors="replace").splitlines())
        return bool(ready)

    def wait_until(self, what, probe, timeout):
        """PROBE's first true value, looked for now and after each event; NotReady
        after TIMEOUT seconds."""
        deadline = time.monotonic() + timeout
        while True:
            value = probe()
            if value:
                return value
            left = deadline - time.monotonic()
            if left <= 0:
                raise NotReady(f"no {what} after {timeout:g} s")
            self._read(left)

    def quiet_for(self, seconds, probe):
        """Watches for SECONDS, looking after each event; the first true value of
        PROBE, or None when it stayed false all along."""
        try:
            return self.wait_until("change", probe, seconds)
        except NotReady:
            return None
