#!/usr/bin/env python3
"""The Windows installer and the installed program under Wine, on Xvfb with
Openbox: a silent install into a fresh Wine prefix, the game started from
where its Start-menu shortcut points, its windows' places and frames, a game
judged, a screenshot, then a silent uninstall that leaves nothing behind.

    check_installed_program.py SETUP.exe SCREENSHOT_FOLDER

A step that cannot run fails the check; nothing is skipped.
"""
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

PRODUCT = "Kadrelo"
UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Kadrelo"
MAIN_TITLE = "Kadrelo-ぴったし3秒当てましょう-"
TRAINING_TITLE = "トレーニング"
INSTRUCTIONS_TITLE = "操作方法"
NOTICE_TITLES = ("おめでとうございます", "ざんねんでした")
# Where the layouts put the frames, in pixels at 96 dpi, and how far off a
# frame may be.
MAIN_FRAME = (201, 145)
TRAINING_FRAME = (226, 358)
INSTRUCTIONS_FRAME = (196, 375)
TOLERANCE = 1
# The client areas' sizes, in pixels: the main window's below its menu bar.
MAIN_CLIENT = (5100 // 15, 2670 // 15)
TRAINING_CLIENT = (4695 // 15, 1545 // 15)

failures = []


def fail(message):
    failures.append(message)
    print("FAIL:", message, flush=True)


def note(message):
    print(message, flush=True)


def run(command, env, timeout=120, check=True):
    # A Japanese console writes its own code page, not UTF-8.
    result = subprocess.run(command, env=env, capture_output=True, text=True, errors="replace",
                            timeout=timeout)
    if check and result.returncode != 0:
        raise RuntimeError(f"{command[0]} failed ({result.returncode}): {result.stderr.strip()}")
    return result


def wait_for(what, condition, timeout=30.0):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(0.2)
    raise RuntimeError(f"timed out waiting for {what}")


class Session:
    """Xvfb, Openbox and a Wine prefix of their own, ended by their ids.

    language: the locale Wine takes the Windows display language from, such as
    "ja_JP.UTF-8"; any but C.UTF-8 is compiled into the work folder (from
    Debian's locales), so that the host need not have it. KADRELO_X_DISPLAY, if
    set, is the display number to take, for machines where each user has their
    own; otherwise the X server picks a free one."""

    def __init__(self, workdir, language="C.UTF-8"):
        self.workdir = workdir
        self.processes = []
        self.env = dict(os.environ)
        self.prefix = None
        try:
            self.start(language)
        except BaseException:
            # What has started ends with the step that failed.
            self.close()
            raise

    def start(self, language):
        fixed = os.environ.get("KADRELO_X_DISPLAY")
        if fixed:
            xvfb = subprocess.Popen(["Xvfb", ":" + fixed, "-screen", "0", "1024x768x24",
                                     "-nolisten", "tcp"],
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            self.processes.append(xvfb)
            display = fixed
            wait_for("Xvfb", lambda: os.path.exists(f"/tmp/.X11-unix/X{fixed}"))
        else:
            read_fd, write_fd = os.pipe()
            xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-screen", "0",
                                     "1024x768x24", "-nolisten", "tcp"], pass_fds=(write_fd,),
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            self.processes.append(xvfb)
            os.close(write_fd)
            with os.fdopen(read_fd) as pipe:
                display = pipe.readline().strip()
            if not display:
                raise RuntimeError("Xvfb did not start")
        prefix = os.path.join(self.workdir, "prefix")
        home = os.path.join(self.workdir, "home")
        os.makedirs(home)
        self.env.update({
            "DISPLAY": ":" + display,
            "HOME": home,
            "XDG_CONFIG_HOME": os.path.join(home, ".config"),
            "XDG_DATA_HOME": os.path.join(home, ".local", "share"),
            "WINEPREFIX": prefix,
            "WINEARCH": "win64",
            "WINEDEBUG": "-all",
            # No Mono, no Gecko, and no menu entries written for the host.
            "WINEDLLOVERRIDES": "mscoree,mshtml=;winemenubuilder.exe=d",
            "LANG": language,
            "LC_ALL": language,
        })
        if language != "C.UTF-8":
            locales = os.path.join(self.workdir, "locale")
            os.makedirs(locales)
            name, charset = language.split(".")
            run(["localedef", "-i", name, "-f", charset, os.path.join(locales, language)],
                self.env)
            self.env["LOCPATH"] = locales
        for name in list(self.env):
            if name.startswith(("QT_", "WINEQT_")) or name in ("WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "XDG_CURRENT_DESKTOP"):
                del self.env[name]
        self.prefix = prefix
        openbox = subprocess.Popen(["openbox", "--sm-disable"], env=self.env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.processes.append(openbox)
        wait_for("Openbox", lambda: "_NET_SUPPORTING_WM_CHECK(WINDOW)" in
                 run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], self.env, check=False).stdout)
        run(["wineboot", "--init"], self.env, timeout=180)
        # Windows draws the frames, as it does for a player on Windows: the
        # window manager's own frames have sizes no Windows program can know.
        # Tahoma, which Windows draws titles with, gets its Japanese from IPA
        # P Gothic, as Japanese Windows links it to MS UI Gothic.
        self.wine("reg", "add", r"HKCU\Software\Wine\X11 Driver", "/v", "Decorated",
                  "/t", "REG_SZ", "/d", "N", "/f")
        self.wine("reg", "add", r"HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink",
                  "/v", "Tahoma", "/t", "REG_MULTI_SZ", "/d", "ipagp.ttf,IPAPGothic", "/f")
        # Japanese Windows has the face its dialogs name (the installer's among
        # them); IPA P Gothic was made with the same widths.
        if language.startswith("ja_"):
            self.wine("reg", "add",
                      r"HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes",
                      "/v", "ＭＳ Ｐゴシック", "/t", "REG_SZ", "/d", "IPAPGothic", "/f")
        run(["wineserver", "-w"], self.env, timeout=180)

    def wine(self, *args, timeout=180):
        return run(["wine", *args], self.env, timeout=timeout)

    def close(self):
        # Only this session's own Wine, never one of the caller's prefix.
        if self.prefix is not None:
            subprocess.run(["wineserver", "-k"], env=self.env, capture_output=True)
        for process in reversed(self.processes):
            if process.poll() is None:
                process.send_signal(signal.SIGTERM)
                try:
                    process.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()


def windows_of(session, pid_hint=None):
    """The program's visible top-level X windows: id -> title."""
    result = run(["xdotool", "search", "--onlyvisible", "--class", "kadrelo.exe"], session.env, check=False)
    windows = {}
    for line in result.stdout.split():
        title = run(["xprop", "-id", line, "_NET_WM_NAME"], session.env, check=False).stdout
        match = re.search(r'= "(.*)"', title)
        windows[line] = match.group(1) if match else ""
    return windows


def window_titled(session, titles, timeout=30.0):
    titles = (titles,) if isinstance(titles, str) else titles
    def find():
        for window, title in windows_of(session).items():
            if title in titles:
                return window
        return None
    return wait_for(f"a window titled {titles[0]}", find, timeout)


def client_geometry(session, window):
    out = run(["xwininfo", "-id", window], session.env).stdout
    value = lambda name: int(re.search(name + r":\s+(-?\d+)", out).group(1))
    return (value("Absolute upper-left X"), value("Absolute upper-left Y"),
            value("Width"), value("Height"))


def frame_extents(session, window):
    out = run(["xprop", "-id", window, "_NET_FRAME_EXTENTS"], session.env, check=False).stdout
    match = re.search(r"= (\d+), (\d+), (\d+), (\d+)", out)
    if not match:
        return None
    return tuple(int(v) for v in match.groups())  # left, right, top, bottom


def frame_geometry(session, window):
    extents = wait_for("the frame's extents", lambda: frame_extents(session, window), 10)
    x, y, width, height = client_geometry(session, window)
    left, right, top, bottom = extents
    return (x - left, y - top, width + left + right, height + top + bottom)


def allowed_actions(session, window):
    out = run(["xprop", "-id", window, "_NET_WM_ALLOWED_ACTIONS"], session.env, check=False).stdout
    return set(re.findall(r"_NET_WM_ACTION_[A-Z_]+", out))


def caption_has_close_box(session, window, workdir):
    """Whether the frame Windows draws has a close box at the right end of its
    title bar: a plain bar is one colour, a box is drawn in several."""
    shot = os.path.join(workdir, "caption.png")
    run(["import", "-silent", "-window", window, shot], session.env)
    _, _, width, _ = client_geometry(session, window)
    crop = f"18x12+{width - 24}+6"
    colours = run(["convert", shot, "-crop", crop, "+repage", "-unique-colors", "txt:-"],
                  session.env).stdout.strip().splitlines()[1:]
    return len(colours) > 6


def settled_frame(session, window, timeout=15.0):
    """The frame once Openbox has settled a new window: the same in three
    readings in a row, however long a loaded machine takes to get there."""
    readings = []

    def still():
        readings.append(frame_geometry(session, window))
        return len(readings) >= 3 and readings[-1] == readings[-2] == readings[-3]

    wait_for(f"window {window} to settle", still, timeout)
    return readings[-1]


def check_frame(session, window, name, place, closable):
    frame = settled_frame(session, window)
    note(f"{name}: frame at {frame[0]},{frame[1]}, {frame[2]} x {frame[3]}")
    if place is not None and (abs(frame[0] - place[0]) > TOLERANCE or abs(frame[1] - place[1]) > TOLERANCE):
        fail(f"{name}: frame at {frame[0]},{frame[1]}, not at {place[0]},{place[1]}")
    actions = allowed_actions(session, window)
    for action in ("_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT",
                   "_NET_WM_ACTION_RESIZE"):
        if action in actions:
            fail(f"{name}: the window manager offers {action}")
    if closable != caption_has_close_box(session, window, session.workdir):
        fail(f"{name}: a close box {'missing' if closable else 'drawn'}")
    # Asked to maximise all the same, it keeps its size.
    before = client_geometry(session, window)
    run(["xdotool", "windowactivate", "--sync", window], session.env, check=False)
    subprocess.run(["wmctrl", "-i", "-r", window, "-b", "add,maximized_vert,maximized_horz"],
                   env=session.env, capture_output=True) if shutil.which("wmctrl") else None
    run(["xdotool", "windowsize", window, "800", "600"], session.env, check=False)
    time.sleep(1.0)
    after = client_geometry(session, window)
    if after[2:] != before[2:]:
        fail(f"{name}: resized from {before[2]} x {before[3]} to {after[2]} x {after[3]}")
    return frame


def click(session, window, client_size, x, y):
    """Clicks at x, y in a window's client area of the given size, below its
    menu bar if it has one: the frame Windows draws is as wide at the left as
    at the right and at the bottom."""
    _, _, width, height = client_geometry(session, window)
    border = (width - client_size[0]) // 2
    top = height - border - client_size[1]
    run(["xdotool", "mousemove", "--window", window, str(border + x), str(top + y),
         "click", "1"], session.env)


def shortcut_target(path):
    """The program a Windows shortcut (.lnk) points at, from its link info."""
    data = open(path, "rb").read()
    match = re.search(rb"[A-Za-z]:\\[^\x00]*?\.exe", data)
    if not match:
        raise RuntimeError(f"no program named in {path}")
    return match.group(0).decode("latin-1")


def unix_path(session, windows_path):
    return run(["winepath", "-u", windows_path], session.env).stdout.strip()


def main():
    setup, shots = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    os.makedirs(shots, exist_ok=True)
    workdir = tempfile.mkdtemp(prefix="kadrelo-wine-check.")
    session = None
    program = None
    try:
        session = Session(workdir)
        drive_c = os.path.join(session.prefix, "drive_c")
        install_dir = os.path.join(drive_c, "Program Files", PRODUCT)
        shortcut = os.path.join(drive_c, "ProgramData", "Microsoft", "Windows", "Start Menu",
                                "Programs", PRODUCT + ".lnk")

        session.wine(setup, "/S")
        run(["wineserver", "-w"], session.env, timeout=180)
        for path in (os.path.join(install_dir, "kadrelo.exe"), os.path.join(install_dir, "uninstall.exe"),
                     shortcut):
            if not os.path.exists(path):
                fail(f"not installed: {os.path.relpath(path, drive_c)}")
        entry = session.wine("reg", "query", UNINSTALL_KEY).stdout
        for value in ("DisplayName", "DisplayVersion", "Publisher", "DisplayIcon", "EstimatedSize",
                      "UninstallString"):
            if value not in entry:
                fail(f"the Apps & features entry has no {value}")
        note("installed; entry:\n" + entry.strip())

        target = shortcut_target(shortcut)
        note(f"the shortcut points at {target}")
        program = subprocess.Popen(["wine", target], env=session.env, cwd=os.path.dirname(unix_path(session, target)),
                                   stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        main_window = window_titled(session, MAIN_TITLE, 60)
        check_frame(session, main_window, "main window", MAIN_FRAME, closable=True)

        # A game: Start, three seconds, Stop; a notice judges it.
        click(session, main_window, MAIN_CLIENT, 76, 20)
        time.sleep(3.0)
        click(session, main_window, MAIN_CLIENT, 76, 60)
        notice = window_titled(session, NOTICE_TITLES, 10)
        check_frame(session, notice, "notice", None, closable=True)
        run(["import", "-silent", "-window", "root", os.path.join(shots, "wine-notice.png")], session.env)
        run(["xdotool", "windowactivate", "--sync", notice, "key", "Return"], session.env, check=False)
        wait_for("the notice to go", lambda: notice not in windows_of(session), 10)

        # Again files the time and lets training start.
        click(session, main_window, MAIN_CLIENT, 76, 100)
        time.sleep(0.5)
        run(["import", "-silent", "-window", "root", os.path.join(shots, "wine-again.png")], session.env)

        # The training window, from its button.
        click(session, main_window, MAIN_CLIENT, 76, 140)
        training = window_titled(session, TRAINING_TITLE, 20)
        check_frame(session, training, "training window", TRAINING_FRAME, closable=False)
        run(["import", "-silent", "-window", "root", os.path.join(shots, "wine-training.png")], session.env)
        # End training, the window's only way out.
        click(session, training, TRAINING_CLIENT, 204, 88)
        wait_for("the training window to go", lambda: training not in windows_of(session), 10)

        # The instructions, from the help menu's first item: the menu bar is
        # above the client area.
        click(session, main_window, MAIN_CLIENT, 82, -10)
        time.sleep(0.5)
        click(session, main_window, MAIN_CLIENT, 100, 10)
        instructions = window_titled(session, INSTRUCTIONS_TITLE, 20)
        check_frame(session, instructions, "instructions window", INSTRUCTIONS_FRAME, closable=True)
        run(["import", "-silent", "-window", "root", os.path.join(shots, "wine-main.png")], session.env)
        run(["xdotool", "windowactivate", "--sync", instructions, "key", "alt+F4"], session.env,
            check=False)
        wait_for("the instructions window to go", lambda: instructions not in windows_of(session), 10)

        # Closed as a player closes it, and the program ends with it.
        run(["xdotool", "windowactivate", "--sync", main_window, "key", "alt+F4"], session.env,
            check=False)
        try:
            program.wait(timeout=20)
        except subprocess.TimeoutExpired:
            fail("the program did not end when its main window was closed")
            program.kill()
        program = None

        uninstaller = os.path.join(install_dir, "uninstall.exe")
        session.wine(uninstaller, "/S")
        run(["wineserver", "-w"], session.env, timeout=180)
        left = []
        for root, dirs, files in os.walk(install_dir):
            left += [os.path.join(root, f) for f in files]
        if os.path.exists(install_dir):
            fail(f"left after uninstalling: {install_dir} with {left}")
        if os.path.exists(shortcut):
            fail("the Start-menu shortcut is left after uninstalling")
        if run(["wine", "reg", "query", UNINSTALL_KEY], session.env, check=False).returncode == 0:
            fail("the Apps & features entry is left after uninstalling")
    except Exception as error:  # a step that cannot run fails the check
        fail(f"{type(error).__name__}: {error}")
    finally:
        if program is not None and program.poll() is None:
            program.kill()
        if session is not None:
            session.close()
        shutil.rmtree(workdir, ignore_errors=True)
    if failures:
        print(f"{len(failures)} check(s) failed", flush=True)
        return 1
    print("all checks passed", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
