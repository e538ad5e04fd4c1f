#!/usr/bin/env python3
"""Runs the real program on one desktop of the matrix and checks it from outside.

    desktop_matrix.py --list
    desktop_matrix.py CONDITION --program KADRELO --desktop-entry ENTRY
                      --output-dir DIR [--appearance-test TST_APPEARANCE]

Each condition is a real display server (Xvfb with openbox, or a headless
weston with a sound server of its own) with a screen size, a scale, a platform
theme and a set of fonts. On X11 the program is driven with xdotool and the
window manager's view of its windows is read with xwininfo and xprop; on
Wayland, where a client cannot see or drive another client's windows, the
program is driven through its accessibility interface and the sound server
tells whether the beep played. The appearance test (every caption fits, every
text readable) runs on the same server with the same settings.

Run it inside a session bus of its own (dbus-run-session), as CTest does. It
needs only the Python standard library; the accessibility driver beside it
uses Debian's pyatspi. Every process it starts is ended by its PID, and every
wait has a timeout. Screenshots and logs go to the output directory.
"""

import argparse
import dataclasses
import os
import re
import secrets
import select
import shutil
import subprocess
import sys
import tempfile
import threading
import time
from pathlib import Path

HERE = Path(__file__).resolve().parent
SOURCE_DIR = HERE.parent.parent


@dataclasses.dataclass(frozen=True)
class Condition:
    server: str  # "x11" (Xvfb and openbox) or "wayland" (headless weston)
    screen: tuple  # width, height in pixels
    scale: float = 1.0  # QT_SCALE_FACTOR
    theme: str = ""  # a qt6ct configuration folder beside this file, or none
    fonts: str = ""  # a fontconfig file in tests/fontconfig, or the system's


# The desktops players have. qt6ct-light and qt6ct-dark set DejaVu Sans 11 as
# the application font, as KDE and LXQt users' themes do; the dark one uses
# qt6ct's "darker" scheme.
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
}

# Where each window's outer frame starts, in twips from the screen's top left
# corner (15 twips make a pixel at scale 1), and its client area's size.
TWIPS_PER_PIXEL = 15
WINDOWS = {
    "main": dict(title="^Kadrelo-", place=(3015, 2175), client=(5100, None)),
    "training": dict(title="^トレーニング$", place=(3390, 5370), client=(4695, 1545)),
    "instructions": dict(title="^操作方法$", place=(2940, 5625), client=(5535, 3015)),
}

# The notices' titles: the About box, and the training round's judgements.
ABOUT_TITLE = "^バージョン情報$"
JUDGEMENT_TITLES = "^(おめでとうございます|ざんねんでした)$"
# The window manager's title font (openbox's default) and how much of a title
# bar the window's icon and its three buttons take, in title-bar heights.
TITLE_FONT = "sans bold 8"
TITLE_BAR_ELEMENTS = 4

# The results list on the main window, in twips from its layout area's top
# left corner; the layout area is the bottom of the client, under the menu bar.
LIST1 = (2280, 1320, 2055, 600)
MAIN_LAYOUT_HEIGHT = 2670

# How long any one wait may take, in seconds.
START_TIMEOUT = 20
STEP_TIMEOUT = 10
APPEARANCE_TIMEOUT = 120
# Where Qt 6.4's Wayland client crashes when a window goes while a frame is due.
WAYLAND_FRAME_CALLBACK_CRASH = "QtWaylandClient::QWaylandWindow::handleFrameCallback"


class Run:
    """The processes of one run, its checks and its output."""

    def __init__(self, name, condition, args):
        self.name = name
        self.condition = condition
        self.args = args
        self.output = Path(args.output_dir)
        self.output.mkdir(parents=True, exist_ok=True)
        for stale in (*self.output.glob("*.png"), *self.output.glob("*.log")):
            stale.unlink()  # from an earlier run
        self.processes = []
        self.keep_open = []
        self.failures = []
        self.temp = Path(tempfile.mkdtemp(prefix=f"kadrelo-{name}-"))
        self.env = self.base_environment()

    # ----- reporting

    def check(self, what, ok, detail):
        print(f"{'PASS' if ok else 'FAIL'} {what}: {detail}", flush=True)
        if not ok:
            self.failures.append(what)
        return ok

    def note(self, text):
        print(f"     {text}", flush=True)

    # ----- processes

    def base_environment(self):
        env = dict(os.environ)
        for variable in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_QPA_PLATFORMTHEME",
                         "QT_SCALE_FACTOR", "FONTCONFIG_FILE", "PULSE_SERVER"):
            env.pop(variable, None)
        runtime = self.temp / "runtime"
        runtime.mkdir(mode=0o700)
        config = self.temp / "config"
        config.mkdir()
        env["XDG_RUNTIME_DIR"] = str(runtime)
        env["XDG_CONFIG_HOME"] = str(config)
        # The font cache lasts between runs of the same condition, so that only
        # the first run scans the fonts.
        env["XDG_CACHE_HOME"] = str(self.output / "cache")
        env["QT_SCALE_FACTOR"] = f"{self.condition.scale:g}"
        if self.condition.theme:
            # Copied, so that nothing the programs write lands in the source tree.
            shutil.copytree(HERE / self.condition.theme, config, dirs_exist_ok=True)
            env["QT_QPA_PLATFORMTHEME"] = "qt6ct"
        if self.condition.fonts:
            env["FONTCONFIG_FILE"] = str(SOURCE_DIR / "tests" / "fontconfig" / self.condition.fonts)
        return env

    def start(self, command, log, **kwargs):
        kwargs.setdefault("env", self.env)
        kwargs.setdefault("stdout", log)
        kwargs.setdefault("stderr", subprocess.STDOUT)
        process = subprocess.Popen(command, **kwargs)
        if hasattr(log, "close"):
            log.close()  # the process has its own copy
        self.processes.append(process)
        return process

    def log(self, name):
        return open(self.output / f"{name}.log", "w", encoding="utf-8")

    def stop(self, process):
        if process.poll() is None:
            process.terminate()
            try:
                process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait(timeout=5)
        if process in self.processes:
            self.processes.remove(process)

    def stop_all(self):
        for process in reversed(list(self.processes)):
            self.stop(process)
        for fd in self.keep_open:
            os.close(fd)
        shutil.rmtree(self.temp, ignore_errors=True)

    def run(self, command, timeout=STEP_TIMEOUT, check=False):
        result = subprocess.run(command, env=self.env, capture_output=True, text=True,
                                timeout=timeout, check=False)
        if check and result.returncode != 0:
            raise RuntimeError(f"{' '.join(command)} failed: {result.stderr.strip()}")
        return result.stdout

    def wait_for(self, what, probe, timeout=STEP_TIMEOUT, interval=0.1):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            value = probe()
            if value:
                return value
            time.sleep(interval)
        raise TimeoutError(f"no {what} after {timeout} s")

    # ----- the program's own tests on this server

    def appearance(self, platform):
        if not self.args.appearance_test:
            self.check("appearance", False,
                       "tst_appearance is not built: captions and contrast are unchecked")
            return
        code, lines = self.run_appearance(platform)
        failed = [line.strip() for line in lines if line.startswith("FAIL!")]
        if platform == "wayland" and code != 0 and not failed and any(
                WAYLAND_FRAME_CALLBACK_CRASH in line for line in lines):
            # Qt 6.4's Wayland client can crash on its frame-callback thread when a
            # window goes while a frame is due; the test opens and closes dozens of
            # windows. Kept as appearance-crash.log, and run once more.
            (self.output / "appearance.log").rename(self.output / "appearance-crash.log")
            self.note("tst_appearance crashed in QWaylandWindow::handleFrameCallback, the "
                      "toolkit's frame-callback race (appearance-crash.log); ran it again")
            code, lines = self.run_appearance(platform)
            failed = [line.strip() for line in lines if line.startswith("FAIL!")]
        if code != 0 and not failed:
            failed = lines[-15:]  # a crash: what it said last
        self.check("appearance", code == 0,
                   f"tst_appearance exit {code}" + "".join(f"\n       {line}" for line in failed))

    def run_appearance(self, platform):
        env = dict(self.env, QT_QPA_PLATFORM=platform)
        with self.log("appearance") as log:
            try:
                result = subprocess.run([self.args.appearance_test], env=env, stdout=log,
                                        stderr=subprocess.STDOUT, timeout=APPEARANCE_TIMEOUT)
                code = result.returncode
            except subprocess.TimeoutExpired:
                code = "timeout"
        lines = (self.output / "appearance.log").read_text(encoding="utf-8",
                                                           errors="replace").splitlines()
        return code, lines

    def program_messages(self):
        text = (self.output / "kadrelo.log").read_text(encoding="utf-8", errors="replace").strip()
        if text:
            self.note("the program said: " + text.replace("\n", "\n       "))


class X11Run(Run):
    """Xvfb with openbox: the program's windows as the window manager sees them."""

    def serve(self):
        width, height = self.condition.screen
        reader, writer = os.pipe()
        # -displayfd: the server picks a free display number and tells us, so
        # that parallel runs never collide.
        self.start(["Xvfb", "-displayfd", str(writer), "-screen", "0", f"{width}x{height}x24",
                    "-nolisten", "tcp", "-noreset"], self.log("xvfb"), pass_fds=(writer,))
        os.close(writer)
        # The read end stays open while the server runs: a server that finds
        # it closed gives up.
        self.keep_open.append(reader)
        said = b""
        deadline = time.monotonic() + START_TIMEOUT
        while not said.endswith(b"\n") and time.monotonic() < deadline:
            ready, _, _ = select.select([reader], [], [], max(0, deadline - time.monotonic()))
            chunk = os.read(reader, 64) if ready else b""
            if not chunk:
                break
            said += chunk
        display = said.decode().strip()
        if not said.endswith(b"\n") or not display.isdigit():
            raise TimeoutError(f"Xvfb did not start (it said {said!r})")
        self.env["DISPLAY"] = f":{display}"
        self.start(["openbox"], self.log("openbox"))

        def workarea():
            # Set by the window manager once it runs: the screen less its panels.
            value = self.run(["xprop", "-root", "_NET_WORKAREA"]).partition("=")[2]
            return tuple(int(v) for v in re.findall(r"\d+", value)[:4]) or None

        self.workarea = self.wait_for("window manager's work area", workarea, START_TIMEOUT)
        # A moment for the window manager to enter its event loop, as on a
        # desktop that has been running for a while.
        time.sleep(0.3)

    def screenshot(self, scene):
        path = self.output / f"{self.name}-{scene}.png"
        # -silent: without it ImageMagick rings the X bell.
        self.run(["import", "-silent", "-window", "root", str(path)], check=True)
        self.note(f"screenshot {path}")
        return path

    def check_list_borders(self, screenshot, client):
        """Each edge of the results list shows a line of its own.

        Along part of each edge, within a few pixels of where the layout puts
        it, some line of pixels must differ nearly all along from both the
        list's inside and the window around it: the border. Where a fractional
        scale loses a border, or a neighbour paints over it, inside meets
        outside directly, or a few stray glyph pixels are all there is.
        """
        scale = self.condition.scale
        width, height = self.condition.screen
        gray = subprocess.run(["convert", str(screenshot), "-colorspace", "Gray", "-depth", "8",
                               "gray:-"], capture_output=True, timeout=STEP_TIMEOUT,
                              check=True).stdout
        px = scale / TWIPS_PER_PIXEL
        left = client[0] + LIST1[0] * px
        top = client[1] + client[3] - (MAIN_LAYOUT_HEIGHT - LIST1[1]) * px
        right, bottom = left + LIST1[2] * px, top + LIST1[3] * px

        # A line of pixels: a row across the list's left part (clear of the
        # Clear-list button under the list), or a column down its middle.
        def row(y):
            return [gray[y * width + x] for x in range(round(left + 4 * scale),
                                                       round(left + 36 * scale))]

        def column(x):
            return [gray[y * width + x] for y in range(round(top + 12 * scale),
                                                       round(bottom - 12 * scale))]

        def median(values):
            return sorted(values)[len(values) // 2]

        band, gap, contrast = 2, round(5 * scale), 12
        edges = {"top": (row, round(top), 1), "bottom": (row, round(bottom) - 1, -1),
                 "left": (column, round(left), 1), "right": (column, round(right) - 1, -1)}
        missing = []
        for edge, (line, at, inward) in edges.items():
            inside, outside = median(line(at + inward * gap)), median(line(at - inward * gap))

            def border(values):
                apart = [v for v in values
                         if abs(v - inside) >= contrast and abs(v - outside) >= contrast]
                return len(apart) >= 0.8 * len(values)

            if not any(border(line(at + d)) for d in range(-band, band + 1)):
                missing.append(edge)
        self.check("results list borders", not missing,
                   f"missing: {', '.join(missing)}" if missing else "all four edges drawn")

    def check_text_contrast(self, screenshot, client):
        """The instructions' text is readable on the window's background (WCAG AA).

        The background is the client area's commonest colour; the text's is
        the commonest of the colours far from it, the glyphs' solid cores.
        """
        x, y, width, height = client
        rgb = subprocess.run(["convert", str(screenshot), "-crop", f"{width}x{height}+{x}+{y}",
                              "+repage", "-depth", "8", "rgb:-"], capture_output=True,
                             timeout=STEP_TIMEOUT, check=True).stdout
        counts = {}
        for i in range(0, len(rgb) - 2, 3):
            colour = rgb[i:i + 3]
            counts[colour] = counts.get(colour, 0) + 1
        background = max(counts, key=counts.get)
        inks = {c: n for c, n in counts.items()
                if sum(abs(a - b) for a, b in zip(c, background)) > 150}
        if not inks:
            self.check("instructions contrast", False, "no text found in the window")
            return
        ink = max(inks, key=inks.get)

        def luminance(colour):
            def linear(channel):
                c = channel / 255
                return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4

            r, g, b = (linear(c) for c in colour)
            return 0.2126 * r + 0.7152 * g + 0.0722 * b

        lighter, darker = sorted((luminance(ink), luminance(background)), reverse=True)
        ratio = (lighter + 0.05) / (darker + 0.05)
        self.check("instructions contrast", ratio >= 4.5,
                   f"text #{ink.hex()} on #{background.hex()}: {ratio:.1f}:1, at least 4.5:1")

    def find_window(self, pid, title, timeout=STEP_TIMEOUT):
        def probe():
            found = self.run(["xdotool", "search", "--all", "--onlyvisible", "--pid", str(pid),
                              "--name", title]).split()
            return found[0] if found else None

        return self.wait_for(f"window {title!r}", probe, timeout)

    def geometry(self, window):
        """The client's and the frame's rectangle, once the window manager has framed it."""

        def read():
            info = self.run(["xwininfo", "-id", window])
            value = {key: int(number) for key, number in re.findall(
                r"(Absolute upper-left [XY]|Width|Height):\s+(-?\d+)", info)}
            extents = re.findall(r"\d+", self.run(["xprop", "-id", window, "_NET_FRAME_EXTENTS"]))
            if len(value) < 4 or len(extents) < 4:
                return None
            left, right, top, bottom = (int(e) for e in extents[:4])
            client = (value["Absolute upper-left X"], value["Absolute upper-left Y"],
                      value["Width"], value["Height"])
            frame = (client[0] - left, client[1] - top, client[2] + left + right,
                     client[3] + top + bottom)
            return client, frame

        # Settled: the same for half a second. A program may still move its
        # window once the window manager has framed it.
        seen = []

        def settled():
            seen.append(read())
            last = seen[-3:]
            return last[0] if len(last) == 3 and last[0] is not None and \
                last.count(last[0]) == 3 else None

        return self.wait_for("settled geometry", settled, STEP_TIMEOUT, interval=0.25)

    def check_window(self, kind, window):
        layout = WINDOWS[kind]
        scale = self.condition.scale
        client, frame = self.geometry(window)
        area_x, area_y, area_width, area_height = self.workarea
        place = tuple(twips / TWIPS_PER_PIXEL * scale for twips in layout["place"])
        # Where the frame would leave the available area it moves the least
        # that puts it wholly inside.
        expected = (
            max(area_x, min(place[0], area_x + area_width - frame[2])),
            max(area_y, min(place[1], area_y + area_height - frame[3])),
        )
        self.note(f"{kind}: frame {frame[2]}x{frame[3]} at {frame[0]},{frame[1]}; "
                  f"client {client[2]}x{client[3]} at {client[0]},{client[1]}")
        self.check(f"{kind} on screen",
                   frame[0] >= area_x and frame[1] >= area_y and
                   frame[0] + frame[2] <= area_x + area_width and
                   frame[1] + frame[3] <= area_y + area_height,
                   f"frame {frame[0]},{frame[1]} to {frame[0] + frame[2]},{frame[1] + frame[3]} "
                   f"in the available area {area_x},{area_y} to "
                   f"{area_x + area_width},{area_y + area_height}")
        # The toolkit places windows on whole logical pixels and the window
        # manager's frame is whole device pixels wide, so at a scale s a frame
        # can land only within s device pixels (one at scale 1) of its place.
        leeway = max(1, scale)
        self.check(f"{kind} at its place",
                   abs(frame[0] - expected[0]) <= leeway and abs(frame[1] - expected[1]) <= leeway,
                   f"frame at {frame[0]},{frame[1]}, expected {expected[0]:g},{expected[1]:g} "
                   f"(place {place[0]:g},{place[1]:g})")
        size = [None if twips is None else twips / TWIPS_PER_PIXEL * scale
                for twips in layout["client"]]
        self.check(f"{kind} size", all(want is None or abs(have - want) <= 1
                                       for have, want in zip(client[2:], size)),
                   f"client {client[2]}x{client[3]}, layout "
                   + "x".join("any" if want is None else f"{want:g}" for want in size))
        return client, frame

    def click(self, window, x, y):
        """Clicks at logical pixels of a window's client area."""
        scale = self.condition.scale
        self.run(["xdotool", "mousemove", "--window", window, str(round(x * scale)),
                  str(round(y * scale)), "click", "1"], check=True)

    def gone(self, pid, title):
        return not self.run(["xdotool", "search", "--all", "--onlyvisible", "--pid", str(pid),
                             "--name", title]).split()

    def play(self):
        program = self.start([self.args.program], self.log("kadrelo"))
        main = self.find_window(program.pid, WINDOWS["main"]["title"], START_TIMEOUT)
        client, _ = self.check_window("main", main)
        self.check_wm_class(main)
        screenshot = self.screenshot("main")
        if not self.condition.theme:
            # A theme may draw the list with no visible border at all.
            self.check_list_borders(screenshot, client)

        # Help menu, first item: a click on the first menu of the bar, Right
        # to the help menu (which opens with its first item chosen), Return.
        self.click(main, 10, 10)
        time.sleep(0.3)
        self.run(["xdotool", "key", "Right", "Return"], check=True)
        instructions = self.find_window(program.pid, WINDOWS["instructions"]["title"])
        instructions_client, _ = self.check_window("instructions", instructions)
        self.check_text_contrast(self.screenshot("instructions"), instructions_client)
        # Close has the focus when the window opens.
        self.run(["xdotool", "windowactivate", "--sync", instructions, "key", "Return"])
        self.wait_for("instructions window to close",
                      lambda: self.gone(program.pid, WINDOWS["instructions"]["title"]))

        # Help menu, second item: the About box.
        self.click(main, 10, 10)
        time.sleep(0.3)
        self.run(["xdotool", "key", "Right", "Down", "Return"], check=True)
        self.check_notice(program.pid, self.find_window(program.pid, ABOUT_TITLE), "about")

        # The Training button, reckoned from the bottom of the client area,
        # where the layout's area ends whatever height the menu bar has.
        scale = self.condition.scale
        self.click(main, 76, client[3] / scale - 37)
        training = self.find_window(program.pid, WINDOWS["training"]["title"])
        self.check_window("training", training)
        transient = re.findall(r"0x[0-9a-f]+",
                               self.run(["xprop", "-id", training, "WM_TRANSIENT_FOR"]))
        self.check("training transient for main",
                   bool(transient) and int(transient[0], 16) == int(main),
                   f"WM_TRANSIENT_FOR {transient[0] if transient else 'not set'}, "
                   f"main window {int(main):#x}")
        self.screenshot("training")
        self.play_training_round(program.pid, training)
        self.check_left_in_reach(program.pid, main, training)
        self.stop(program)
        self.program_messages()
        self.appearance("xcb")

    def play_training_round(self, pid, training):
        """Start, three seconds, Stop on the training window, until a judgement shows.

        A stop at 2.9, 3.0 or 3.1 seconds brings a notice; a busy machine may
        miss that window, so a few rounds are tried.
        """
        for _ in range(5):
            self.click(training, 68, 14)  # Start
            time.sleep(3.0)
            self.click(training, 68, 52)  # Stop
            try:
                notice = self.find_window(pid, JUDGEMENT_TITLES, timeout=1.5)
            except TimeoutError:
                self.click(training, 68, 84)  # Reset
                time.sleep(0.3)
                continue
            self.check_notice(pid, notice, "judgement")
            return
        self.note("no judgement shown in five rounds: its title bar is unchecked")

    def title_width(self, title):
        """The title's width in the window manager's title font, in pixels."""
        return int(self.run([sys.executable, __file__, "--title-width", title]).strip())

    def check_notice(self, pid, notice, scene):
        """A notice leaves room for its whole title in the title bar; OK dismisses it."""
        title = self.run(["xdotool", "getwindowname", notice]).strip()
        client, frame = self.geometry(notice)
        bar = client[1] - frame[1]
        needed = self.title_width(title) + TITLE_BAR_ELEMENTS * bar
        self.note(f"notice {title!r}: frame {frame[2]}x{frame[3]} at {frame[0]},{frame[1]}")
        self.check(f"{scene} notice title fits", frame[2] >= needed,
                   f"frame {frame[2]} px wide, {needed} px needed for the title and a "
                   f"{bar} px high bar's icon and buttons")
        self.check(f"{scene} notice on screen",
                   frame[0] >= self.workarea[0] and frame[1] >= self.workarea[1] and
                   frame[0] + frame[2] <= self.workarea[0] + self.workarea[2] and
                   frame[1] + frame[3] <= self.workarea[1] + self.workarea[3],
                   f"frame {frame[0]},{frame[1]} to {frame[0] + frame[2]},{frame[1] + frame[3]}")
        self.screenshot(scene)
        # OK has the focus.
        self.run(["xdotool", "windowactivate", "--sync", notice, "key", "Return"])
        self.wait_for(f"{scene} notice to close", lambda: self.gone(pid, f"^{re.escape(title)}$"))

    def viewable(self, window):
        return "IsViewable" in self.run(["xwininfo", "-id", window])

    def check_left_in_reach(self, pid, main, training):
        """Minimising never leaves the player without a window to reach.

        With the main window disabled behind the training window, minimise
        the main window; bring the training window back as a task bar would
        and press End training: the main window must be in view again. Then
        open the training window by the menu, which hides the main window,
        and minimise the training window: some window must stay in view.
        """
        self.run(["xdotool", "windowminimize", "--sync", main])
        self.wait_for("main window minimised", lambda: not self.viewable(main))
        time.sleep(0.3)
        self.run(["xdotool", "windowactivate", "--sync", training])
        self.wait_for("training window back", lambda: self.viewable(training))
        time.sleep(0.3)
        # End training, in the middle of its button; off screen, it cannot be pressed.
        self.click(training, 204, 88)
        try:
            self.wait_for("training window to close",
                          lambda: self.gone(pid, WINDOWS["training"]["title"]))
        except TimeoutError as error:
            self.check("End training pressed", False, str(error))
            return
        try:
            self.wait_for("main window in view", lambda: self.viewable(main), timeout=2)
        except TimeoutError:
            pass
        self.check("main window back after End training", self.viewable(main),
                   "in view" if self.viewable(main) else "still minimised")
        self.run(["xdotool", "windowactivate", "--sync", main])
        time.sleep(0.3)

        # The menu's Training: the first menu, its fifth item.
        self.click(main, 10, 10)
        time.sleep(0.5)
        self.run(["xdotool", "key", "Down", "Down", "Down", "Down", "Down", "Return"], check=True)
        training = self.find_window(pid, WINDOWS["training"]["title"])
        self.run(["xdotool", "windowminimize", "--sync", training])
        time.sleep(1)
        in_view = [kind for kind, window in (("main", main), ("training", training))
                   if self.viewable(window)]
        self.check("a window in view after minimising training", bool(in_view),
                   f"in view: {', '.join(in_view)}" if in_view else "no window of the program")

    def check_wm_class(self, window):
        wm_class = re.findall(r'"([^"]*)"', self.run(["xprop", "-id", window, "WM_CLASS"]))
        entry = Path(self.args.desktop_entry).read_text(encoding="utf-8")
        startup = re.findall(r"^StartupWMClass=(.*)$", entry, re.MULTILINE)
        self.check("StartupWMClass matches WM_CLASS", bool(startup) and startup[0] in wm_class,
                   f"WM_CLASS {', '.join(wm_class)}; StartupWMClass "
                   f"{startup[0] if startup else 'not set'}")


class WaylandRun(Run):
    """A headless weston and a private PulseAudio with a null sink."""

    def serve(self):
        width, height = self.condition.screen
        runtime = Path(self.env["XDG_RUNTIME_DIR"])
        socket = f"kadrelo-{os.getpid()}-{secrets.token_hex(4)}"
        # --use-pixman draws for real, so that the screenshot shows something;
        # --debug lets weston-screenshooter take it.
        self.start(["weston", "--backend=headless-backend.so", f"--socket={socket}",
                    "--use-pixman", f"--width={width}", f"--height={height}", "--idle-time=0",
                    "--debug"], self.log("weston"))
        self.wait_for("weston socket", lambda: (runtime / socket).exists(), START_TIMEOUT)
        self.env["WAYLAND_DISPLAY"] = socket
        pulse = runtime / "pulse-native"
        self.start(["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1",
                    "--use-pid-file=no", "-L", "module-null-sink",
                    "-L", f"module-native-protocol-unix socket={pulse}"], self.log("pulseaudio"))
        self.env["PULSE_SERVER"] = f"unix:{pulse}"
        self.wait_for("sound server", lambda: subprocess.run(
            ["pactl", "info"], env=self.env, capture_output=True, timeout=STEP_TIMEOUT)
            .returncode == 0, START_TIMEOUT)

    def screenshot(self, scene):
        shots = self.temp / "shots"
        shots.mkdir(exist_ok=True)
        subprocess.run(["weston-screenshooter"], env=self.env, cwd=shots, capture_output=True,
                       timeout=STEP_TIMEOUT, check=False)
        for shot in shots.glob("*.png"):
            path = self.output / f"{self.name}-{scene}.png"
            shutil.move(shot, path)
            self.note(f"screenshot {path}")

    def play(self):
        events = []
        subscription = self.start(["pactl", "subscribe"], subprocess.PIPE,
                                  stderr=subprocess.DEVNULL, text=True)

        def listen():
            for line in subscription.stdout:
                events.append(line.strip())

        threading.Thread(target=listen, daemon=True).start()
        # Qt speaks to the accessibility bus only when a screen reader asks
        # for it, or when told to always.
        self.env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        self.env["QT_QPA_PLATFORM"] = "wayland"
        program = self.start([self.args.program], self.log("kadrelo"))
        found = subprocess.run(
            [str(HERE / "atspi_press.py"), "--timeout", str(START_TIMEOUT), "--find-only",
             "Kadrelo", "menu item", "操作方法"], env=self.env, capture_output=True, text=True,
            timeout=START_TIMEOUT * 2, check=False)
        if found.returncode != 0:
            raise RuntimeError(found.stderr.strip())
        # Only what the loading of the instructions window plays counts.
        before = len(events)
        # No Wayland client may send input to another, so the help menu's
        # first item is chosen through the accessibility interface, as a
        # screen reader would: its press action runs the same Click.
        driver = subprocess.run(
            [str(HERE / "atspi_press.py"), "--timeout", str(START_TIMEOUT), "Kadrelo",
             "menu item", "操作方法", "--then-window", "操作方法"],
            env=self.env, capture_output=True, text=True, timeout=START_TIMEOUT * 3, check=False)
        self.check("instructions opened", driver.returncode == 0,
                   "; ".join(filter(None, (driver.stdout.strip(), driver.stderr.strip()))))
        try:
            new = self.wait_for("new playback stream",
                                lambda: [e for e in events[before:]
                                         if "'new'" in e and "sink-input" in e],
                                timeout=5)
        except TimeoutError:
            new = []
        streams = self.run(["pactl", "list", "short", "sink-inputs"]).strip()
        self.check("beep plays on the sound server", bool(new),
                   f"{len(new)} new playback stream(s)" +
                   (f"; still playing: {streams}" if streams else ""))
        time.sleep(0.5)
        self.screenshot("instructions")
        self.stop(program)
        self.program_messages()
        self.stop(subscription)
        self.appearance("wayland")


def title_width(title):
    """Measures a title as the window manager lays it out, with Pango."""
    import ctypes  # pylint: disable=import-outside-toplevel

    cairo = ctypes.CDLL("libcairo.so.2")
    pango = ctypes.CDLL("libpango-1.0.so.0")
    pangocairo = ctypes.CDLL("libpangocairo-1.0.so.0")
    pointer, integer = ctypes.c_void_p, ctypes.c_int
    for function, arguments in ((cairo.cairo_image_surface_create, [integer, integer, integer]),
                                (cairo.cairo_create, [pointer]),
                                (pangocairo.pango_cairo_create_layout, [pointer]),
                                (pango.pango_font_description_from_string, [ctypes.c_char_p])):
        function.restype, function.argtypes = pointer, arguments
    pango.pango_layout_set_font_description.argtypes = [pointer, pointer]
    pango.pango_layout_set_text.argtypes = [pointer, ctypes.c_char_p, integer]
    pango.pango_layout_get_pixel_size.argtypes = [pointer, ctypes.POINTER(integer),
                                                  ctypes.POINTER(integer)]
    layout = pangocairo.pango_cairo_create_layout(
        cairo.cairo_create(cairo.cairo_image_surface_create(0, 1, 1)))
    pango.pango_layout_set_font_description(
        layout, pango.pango_font_description_from_string(TITLE_FONT.encode()))
    pango.pango_layout_set_text(layout, title.encode(), -1)
    width, height = integer(), integer()
    pango.pango_layout_get_pixel_size(layout, ctypes.byref(width), ctypes.byref(height))
    return width.value


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("condition", nargs="?", choices=sorted(CONDITIONS))
    parser.add_argument("--list", action="store_true", help="print the conditions' names")
    parser.add_argument("--program")
    parser.add_argument("--desktop-entry")
    parser.add_argument("--output-dir")
    parser.add_argument("--appearance-test", default="")
    parser.add_argument("--title-width", metavar="TITLE", help=argparse.SUPPRESS)
    args = parser.parse_args()
    if args.title_width is not None:
        print(title_width(args.title_width))
        return 0
    if args.list:
        print(";".join(CONDITIONS))
        return 0
    if not (args.condition and args.program and args.desktop_entry and args.output_dir):
        parser.error("a condition, --program, --desktop-entry and --output-dir are needed")
    if "DBUS_SESSION_BUS_ADDRESS" not in os.environ:
        parser.error("run me inside a session bus of my own: dbus-run-session -- ...")

    condition = CONDITIONS[args.condition]
    run = (X11Run if condition.server == "x11" else WaylandRun)(args.condition, condition, args)
    print(f"condition {args.condition}: {condition}", flush=True)
    try:
        run.serve()
        run.play()
    except (TimeoutError, RuntimeError, subprocess.TimeoutExpired) as error:
        run.check("run", False, str(error))
        try:
            run.screenshot("failure")
        except Exception:  # the server itself may be what failed
            pass
    finally:
        run.stop_all()
    if run.failures:
        print(f"{args.condition}: {len(run.failures)} check(s) failed: {', '.join(run.failures)}")
        return 1
    print(f"{args.condition}: all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
