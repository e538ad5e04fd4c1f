"""What the session's sound server plays: each new playback stream, as it starts."""

import subprocess
import threading
import time

from session import NotReady


class Streams:
    """Listens to the sound server's events from the moment it is made."""

    def __init__(self, session):
        self.session = session
        self.events = []
        self.listener = session.start(["pactl", "subscribe"], stdout=subprocess.PIPE,
                                      stderr=subprocess.DEVNULL, text=True)
        threading.Thread(target=self.listen, daemon=True).start()

    def listen(self):
        for line in self.listener.stdout:
            self.events.append(line.strip())

    def mark(self):
        return len(self.events)

    def new_since(self, mark):
        return [e for e in self.events[mark:] if "'new'" in e and "sink-input" in e]

    def wait_new(self, mark, timeout=5, settle=1.5):
        """The new playback streams since MARK: the first within TIMEOUT, and any
        that follow it within SETTLE seconds (a beep played twice)."""
        try:
            self.session.wait_for("new playback stream", lambda: self.new_since(mark),
                                  timeout=timeout)
        except NotReady:
            return []
        time.sleep(settle)
        return self.new_since(mark)

    def stop(self):
        self.session.stop(self.listener)
