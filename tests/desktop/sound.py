"""What the session's sound server plays: each new playback stream, as it starts."""

import re
import subprocess
import threading
import time

from session import NotReady


class Streams:
    """Listens to the sound server's events from the moment it is made."""

    def __init__(self, session):
        self.session = session
        self.events = []
        self.names = {}  # each new stream's player, by the stream's number
        self.listener = session.start(["pactl", "subscribe"], stdout=subprocess.PIPE,
                                      stderr=subprocess.DEVNULL, text=True)
        threading.Thread(target=self.listen, daemon=True).start()

    def listen(self):
        for line in self.listener.stdout:
            event = line.strip()
            if "'new'" in event and "sink-input" in event:
                # Asked at once, while the stream still plays: who plays it.
                self.names[self.number(event)] = self.player(self.number(event))
            self.events.append(event)

    @staticmethod
    def number(event):
        return event.rpartition("#")[2].strip()

    def player(self, number):
        try:
            listing = self.session.run(["pactl", "list", "sink-inputs"])
        except subprocess.SubprocessError:
            return "(unknown)"
        block = re.search(rf"Sink Input #{number}\n(.*?)(?:\n\n|$)", listing, re.S)
        name = re.search(r'application\.name = "([^"]*)"', block.group(1)) if block else None
        return name.group(1) if name else "(gone)"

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

    def players(self, new):
        """Who plays the streams NEW: "; played by ..." or nothing."""
        names = [self.names.get(self.number(event), "(unknown)") for event in new]
        return f"; played by {', '.join(names)}" if names else ""

    def stop(self):
        self.session.stop(self.listener)
