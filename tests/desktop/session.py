"""A private desktop session for the tests that run the real program.

    with Session("x11-1024x768-1", output=Path("out")) as session:
        session.x_server((1024, 768))
        session.window_manager()
        session.session_bus()
        program = session.start(["kadrelo"], "kadrelo")
        ...

A session has a temporary home and XDG folders of its own and starts, on
request, what a desktop needs: an X server (Xvfb), a window manager, a session
bus, an accessibility bus, a sound server with a null sink, a Wayland
compositor. Each start waits until the thing is ready, by what it says
(Xvfb's display number, the bus's address) or by a condition that only a
ready server meets (its socket, the window manager's properties on the root
window, an answer to a request); never by a fixed pause. Every wait has a
timeout and gives up at once when the process it waits for has ended.

Everything is ended by its PID when the session closes, the last started
first. The session's process adopts whatever its children leave behind (the
services the buses start on demand, a daemon that forks), and ends those by
their PIDs too, so no run leaves a process behind.

Another desktop is a small addition: a window manager is a command for
window_manager(); a compositor is an entry in COMPOSITORS; monitors on one X
screen are `xrandr --setmonitor` runs after x_server(), which starts Xvfb with
-noreset so that they last.
"""

import ctypes
import os
import re
import select
import shutil
import signal
import socket
import subprocess
import tempfile
import time
from pathlib import Path

# How long a server may take to come up, and any one command to answer.
START_TIMEOUT = 20
STEP_TIMEOUT = 10

# What the caller's desktop would otherwise hand down to the programs.
INHERITED = ("DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS",
             "SESSION_MANAGER", "QT_QPA_PLATFORM", "QT_QPA_PLATFORMTHEME", "QT_STYLE_OVERRIDE",
             "QT_SCALE_FACTOR", "QT_FONT_DPI", "XDG_CURRENT_DESKTOP", "XDG_SESSION_TYPE",
             "GTK_MODULES", "NO_AT_BRIDGE", "GDK_BACKEND", "FONTCONFIG_FILE", "PULSE_SERVER",
             "XAUTHORITY", "DBUS_SYSTEM_BUS_ADDRESS", "KDE_SESSION_VERSION")


def weston(session, socket, width, height):
    # --use-pixman draws for real, so that a screenshot shows something;
    # --debug lets weston-screenshooter take it.
    return ["weston", "--backend=headless-backend.so", f"--socket={socket}", "--use-pixman",
            f"--width={width}", f"--height={height}", "--idle-time=0", "--debug"]


def gnome_shell(session, socket, width, height):
    # gnome.prepare() readies the shell's settings and its stand-in system bus.
    return ["gnome-shell", "--headless", "--wayland", f"--wayland-display={socket}",
            "--virtual-monitor", f"{width}x{height}"]


def kwin(session, socket, width, height):
    # The installed binary carries a file capability that a container may
    # refuse to execute; a copy has none and runs the same.
    copy = session.temp / "kwin_wayland"
    shutil.copy(shutil.which("kwin_wayland") or "/usr/bin/kwin_wayland", copy)
    # Xwayland's display is set up here, as Plasma's kwin_wayland_wrapper
    # does, so that the session knows its name (KWin 6 starts Xwayland only
    # when a client first connects, and tells nobody outside).
    display, listeners = session.x_display_socket()
    session.env["DISPLAY"] = display
    command = [str(copy), "--xwayland",
               *(f"--xwayland-fd={listener.fileno()}" for listener in listeners),
               "--xwayland-display", display, "--socket", socket, "--width", str(width),
               "--height", str(height), "--no-lockscreen", "--no-global-shortcuts"]
    version = re.search(r"(\d+)\.", session.run([str(copy), "--version"]))
    if version is None or int(version.group(1)) < 6:
        return [*command, "--virtual"]
    # KWin 6 offers screenshots only when it composites with OpenGL, which its
    # virtual backend does only on a DRM render node, and a headless machine
    # may have none. Drawn into a window filling an X server of its own, what
    # KWin composites, with QPainter or OpenGL, is that server's picture
    # (kwin.View.screenshot), on every machine alike.
    session.x_server((width, height))
    own, session.env["DISPLAY"] = session.env["DISPLAY"], display
    return [*command, "--x11-display", own]


# Headless Wayland compositors: the command that serves a socket of the given
# name in XDG_RUNTIME_DIR on a screen of the given size.
COMPOSITORS = {"weston": weston, "gnome-shell": gnome_shell, "kwin": kwin}

PR_SET_CHILD_SUBREAPER = 36


class NotReady(TimeoutError):
    """A wait that timed out, or whose process ended first."""


class Session:
    """The processes and folders of one private desktop session."""

    def __init__(self, name, output=None, cache=None):
        self.name = name
        self.temp = Path(tempfile.mkdtemp(prefix=f"kadrelo-{name}-"))
        self.output = Path(output) if output else self.temp / "logs"
        self.output.mkdir(parents=True, exist_ok=True)
        self.processes = []
        self.keep_open = []
        self.sockets = []  # listening sockets handed to a server
        self.pass_fds = []  # the file descriptors a server being started inherits
        self.removals = []  # files outside the session's folder, removed at its close
        self.installed = self.entry = None  # the program installed for a desktop to start
        self.workarea = None
        # A desktop that takes its screenshots its own way puts its function here.
        self.screenshooter = None
        # Orphans of our children become ours, so that they can be ended.
        libc = ctypes.CDLL(None, use_errno=True)
        libc.prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0)
        self.env = {k: v for k, v in os.environ.items() if k not in INHERITED}
        for variable, folder in (("HOME", "home"), ("XDG_CONFIG_HOME", "config"),
                                 ("XDG_DATA_HOME", "data"), ("XDG_STATE_HOME", "state"),
                                 ("XDG_CACHE_HOME", "cache"), ("XDG_RUNTIME_DIR", "runtime")):
            path = self.temp / folder
            path.mkdir(mode=0o700)
            self.env[variable] = str(path)
        if cache:
            self.env["XDG_CACHE_HOME"] = str(cache)

    @property
    def runtime(self):
        return Path(self.env["XDG_RUNTIME_DIR"])

    def __enter__(self):
        return self

    def __exit__(self, *exception):
        self.close()

    # ----- processes

    def log(self, name):
        return open(self.output / f"{name}.log", "w", encoding="utf-8")

    def start(self, command, log=None, **kwargs):
        """Starts a process of the session; LOG names the file its output goes to."""
        kwargs.setdefault("env", self.env)
        if log is not None and "stdout" not in kwargs:
            kwargs["stdout"] = self.log(log)
            kwargs.setdefault("stderr", subprocess.STDOUT)
        process = subprocess.Popen(command, **kwargs)
        for stream in ("stdout", "stderr"):
            if hasattr(kwargs.get(stream), "close"):
                kwargs[stream].close()  # the process has its own copy
        self.processes.append(process)
        return process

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

    def run(self, command, timeout=STEP_TIMEOUT, check=False, env=None, cwd=None):
        """Runs a command in the session and returns what it printed."""
        result = subprocess.run(command, env=env or self.env, cwd=cwd, capture_output=True,
                                text=True, timeout=timeout, check=False)
        if check and result.returncode != 0:
            raise RuntimeError(f"{' '.join(command)} failed: {result.stderr.strip()}")
        return result.stdout

    def wait_for(self, what, probe, timeout=STEP_TIMEOUT, interval=0.1, watch=()):
        """PROBE's first true value; gives up after TIMEOUT or when a WATCH process ends."""
        deadline = time.monotonic() + timeout
        while True:
            value = probe()
            if value:
                return value
            for process in watch:
                if process.poll() is not None:
                    raise NotReady(f"no {what}: {process.args[0]} ended with {process.returncode}")
            if time.monotonic() >= deadline:
                raise NotReady(f"no {what} after {timeout} s")
            time.sleep(interval)

    def read_line(self, what, reader, process, timeout=START_TIMEOUT):
        """The first line a process writes to the pipe READER, as it writes it."""
        said = b""
        deadline = time.monotonic() + timeout
        while not said.endswith(b"\n"):
            left = deadline - time.monotonic()
            ready = select.select([reader], [], [], max(0, left))[0] if left > 0 else []
            chunk = os.read(reader, 256) if ready else b""
            if not chunk:
                state = "ended" if process.poll() is not None else "is silent"
                raise NotReady(f"no {what}: {process.args[0]} {state} (it said {said!r})")
            said += chunk
        return said.decode().strip()

    def close(self):
        for process in reversed(list(self.processes)):
            self.stop(process)
        for pid in self.leftovers():
            end(pid)
        for fd in self.keep_open:
            os.close(fd)
        self.keep_open = []
        for listener in self.sockets:
            listener.close()
        for path in reversed(self.removals):
            path.unlink(missing_ok=True)
        shutil.rmtree(self.temp, ignore_errors=True)

    def leftovers(self):
        """The PIDs of processes still running below this one."""
        children = {}
        for stat in Path("/proc").glob("[0-9]*/stat"):
            try:
                text = stat.read_text()
            except OSError:
                continue  # gone meanwhile
            fields = text.rpartition(")")[2].split()
            if fields[0] != "Z":
                children.setdefault(int(fields[1]), []).append(int(stat.parent.name))
        found, todo = [], list(children.get(os.getpid(), []))
        while todo:
            pid = todo.pop()
            found.append(pid)
            todo.extend(children.get(pid, []))
        return found

    # ----- servers

    def x_server(self, screen=(1024, 768), depth=24, arguments=()):
        """Xvfb on a display number it picks itself; sets DISPLAY."""
        width, height = screen
        reader, writer = os.pipe()
        # -displayfd: the server picks a free display number and says it once
        # it accepts clients, so that runs side by side never collide.
        # -noreset: the server keeps its state when the last client goes.
        server = self.start(["Xvfb", "-displayfd", str(writer), "-screen", "0",
                             f"{width}x{height}x{depth}", "-nolisten", "tcp", "-noreset",
                             *arguments], "xvfb", pass_fds=(writer,))
        os.close(writer)
        # The read end stays open while the server runs: a server that finds
        # it closed gives up.
        self.keep_open.append(reader)
        display = self.read_line("X display number", reader, server)
        if not display.isdigit():
            raise NotReady(f"Xvfb said {display!r} instead of its display number")
        self.env["DISPLAY"] = f":{display}"
        return server

    def x_display_socket(self):
        """A free X display's name and the sockets listening for it (abstract
        and in /tmp/.X11-unix), with the lock file that keeps other X servers
        off it: for a server that is handed the sockets (Xwayland). They go
        when the session closes."""
        folder = Path("/tmp/.X11-unix")
        folder.mkdir(mode=0o1777, exist_ok=True)
        for number in range(32, 200):
            lock = Path(f"/tmp/.X{number}-lock")
            try:
                fd = os.open(lock, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o444)
            except FileExistsError:
                continue
            # The lock's form: the owner's PID in ten columns.
            os.write(fd, f"{os.getpid():>10}\n".encode())
            os.close(fd)
            self.removals.append(lock)
            path = folder / f"X{number}"
            if path.exists():
                continue  # a server that left no lock
            # The abstract socket, which clients try first, too: it is shared
            # with every chroot on the machine, and taken there means in use.
            abstract = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            try:
                abstract.bind(f"\0{path}")
            except OSError:
                abstract.close()
                continue
            listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            listener.bind(str(path))
            self.removals.append(path)
            for each in (abstract, listener):
                each.listen(16)
                self.sockets.append(each)
                self.pass_fds.append(each.fileno())
            return f":{number}", (abstract, listener)
        raise NotReady("no free X display number")

    def root_property(self, name):
        return self.run(["xprop", "-root", name]).partition("=")[2].strip()

    def window_manager(self, command=("openbox",)):
        """Starts a window manager on the X server; returns the work area it sets."""
        manager = self.start(list(command), Path(command[0]).name)

        def workarea():
            # Set by the window manager once it manages the screen: the screen
            # less its panels.
            if "window id" not in self.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"]):
                return None
            return tuple(int(v) for v in re.findall(r"\d+",
                                                     self.root_property("_NET_WORKAREA"))[:4])

        self.workarea = self.wait_for("window manager", workarea, START_TIMEOUT, watch=[manager])
        self.window_manager_answers(manager)
        return manager

    def window_manager_answers(self, manager):
        """Asks the window manager for one more desktop and one fewer again.

        It answers only from its event loop; once it has, it handles the
        program's windows as a desktop that has been running for a while does.
        """
        def desktops():
            number = self.root_property("_NET_NUMBER_OF_DESKTOPS")
            return int(number) if number.isdigit() else None

        count = self.wait_for("number of desktops", desktops, watch=[manager])
        for want in (count + 1, count):
            self.run(["xdotool", "set_num_desktops", str(want)], check=True)
            self.wait_for(f"window manager's answer ({want} desktops)",
                          lambda want=want: desktops() == want, watch=[manager])

    def session_bus(self):
        """A D-Bus session bus of the session's own; sets DBUS_SESSION_BUS_ADDRESS."""
        reader, writer = os.pipe()
        bus = self.start(["dbus-daemon", "--session", "--nofork", f"--print-address={writer}"],
                         "dbus", pass_fds=(writer,))
        os.close(writer)
        self.keep_open.append(reader)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = self.read_line("bus address", reader, bus)
        return bus

    def stand_in_system_bus(self):
        """A bus at the system bus's address for the programs that look for one there."""
        bus = self.start(["dbus-daemon", "--session", "--nofork",
                          f"--address=unix:path={self.temp / 'system_bus'}"], "system-bus")
        self.env["DBUS_SYSTEM_BUS_ADDRESS"] = f"unix:path={self.temp / 'system_bus'}"
        self.wait_for("stand-in system bus", lambda: (self.temp / "system_bus").exists(),
                      START_TIMEOUT, watch=[bus])
        return bus

    def accessibility_bus(self):
        """The accessibility bus, on the session bus, as a desktop starts it."""
        launcher = next((path for path in ("/usr/libexec/at-spi-bus-launcher",
                                           "/usr/lib/at-spi2-core/at-spi-bus-launcher")
                         if Path(path).exists()), "at-spi-bus-launcher")
        bus = self.start([launcher, "--launch-immediately"], "at-spi-bus")
        # gdbus returns as soon as the name is owned.
        self.wait_for("accessibility bus", lambda: subprocess.run(
            ["gdbus", "wait", "--session", "--timeout", str(START_TIMEOUT), "org.a11y.Bus"],
            env=self.env, capture_output=True, timeout=START_TIMEOUT + 5).returncode == 0,
            START_TIMEOUT, watch=[bus])
        return bus

    def sound_server(self):
        """PulseAudio with a null sink, on a socket of the session's; sets PULSE_SERVER."""
        socket = self.runtime / "pulse-native"
        server = self.start(["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1",
                             "--use-pid-file=no", "-L", "module-null-sink",
                             "-L", f"module-native-protocol-unix socket={socket}"], "pulseaudio")
        self.env["PULSE_SERVER"] = f"unix:{socket}"
        self.wait_for("sound server", lambda: socket.exists() and subprocess.run(
            ["pactl", "info"], env=self.env, capture_output=True, timeout=STEP_TIMEOUT)
            .returncode == 0, START_TIMEOUT, watch=[server])
        return server

    def install_program(self, program, entry, log, env=None):
        """The program as installed for the desktop to start from its desktop
        entry: the entry in the session's applications folder, and a
        "kadrelo" on the PATH that runs PROGRAM with the variables ENV and
        writes its output to the log LOG. Before the desktop starts, which
        reads the entries and the PATH then."""
        applications = Path(self.env["XDG_DATA_HOME"]) / "applications"
        applications.mkdir(parents=True, exist_ok=True)
        shutil.copy(entry, applications / Path(entry).name)
        folder = self.temp / "bin"
        folder.mkdir(exist_ok=True)
        command = re.search(r"^Exec=(\S+)", Path(entry).read_text(encoding="utf-8"), re.M)
        launcher = folder / (command.group(1) if command else "kadrelo")
        assignments = " ".join(f"{name}={value}" for name, value in (env or {}).items())
        launcher.write_text(f"#!/bin/sh\nexec env {assignments} '{program}' \"$@\" "
                            f">>'{self.output / (log + '.log')}' 2>&1\n")
        launcher.chmod(0o755)
        self.env["PATH"] = f"{folder}:{self.env.get('PATH', '/usr/bin:/bin')}"
        self.installed = os.path.realpath(program)
        self.entry = applications / Path(entry).name

    def launched(self):
        """The installed program once the desktop has started it."""
        def found():
            for pid in self.leftovers():
                try:
                    if os.readlink(f"/proc/{pid}/exe") == self.installed:
                        return pid
                except OSError:
                    continue
            return None

        return Adopted(self.wait_for("the program started by the desktop", found,
                                     START_TIMEOUT), [self.installed])

    def pipewire(self):
        """PipeWire with WirePlumber and pipewire-pulse, as GNOME and Plasma run
        them, with a null sink made the default (a headless machine has no
        sound card); sets PULSE_SERVER."""
        server = self.start(["pipewire"], "pipewire")
        self.wait_for("PipeWire", lambda: (self.runtime / "pipewire-0").exists(),
                      START_TIMEOUT, watch=[server])
        manager = self.start(["wireplumber"], "wireplumber")
        pulse = self.start(["pipewire-pulse"], "pipewire-pulse")
        socket = self.runtime / "pulse" / "native"
        self.env["PULSE_SERVER"] = f"unix:{socket}"
        self.wait_for("pipewire-pulse", lambda: socket.exists() and subprocess.run(
            ["pactl", "info"], env=self.env, capture_output=True, timeout=STEP_TIMEOUT)
            .returncode == 0, START_TIMEOUT, watch=[server, manager, pulse])
        self.run(["pactl", "load-module", "module-null-sink", "sink_name=kadrelo-null"],
                 check=True)
        self.run(["pactl", "set-default-sink", "kadrelo-null"], check=True)
        self.wait_for("the null sink as the default", lambda: "kadrelo-null" in self.run(
            ["pactl", "get-default-sink"]), START_TIMEOUT, watch=[server, manager, pulse])
        return server

    def wayland_compositor(self, screen=(1024, 768), compositor="weston"):
        """A headless compositor; sets WAYLAND_DISPLAY once its socket is there."""
        socket = f"kadrelo-{os.getpid()}"
        self.pass_fds = []
        server = self.start(COMPOSITORS[compositor](self, socket, *screen), compositor,
                            pass_fds=tuple(self.pass_fds))
        self.wait_for(f"{compositor} socket", lambda: (self.runtime / socket).exists(),
                      START_TIMEOUT, watch=[server])
        self.env["WAYLAND_DISPLAY"] = socket
        return server

    # ----- pictures

    def screenshot(self, path, crop=None):
        """The whole screen, or the rectangle CROP (x, y, width, height) of it, as PNG."""
        path = Path(path)
        if self.screenshooter is not None:
            return self.screenshooter(path)
        if "DISPLAY" in self.env:
            geometry = ["-crop", "{2}x{3}+{0}+{1}".format(*crop), "+repage"] if crop else []
            # -silent: without it ImageMagick rings the X bell.
            self.run(["import", "-silent", "-window", "root", *geometry, str(path)],
                     check=True)
            return path
        shots = self.temp / "shots"
        shots.mkdir(exist_ok=True)
        self.run(["weston-screenshooter"], cwd=shots)
        taken = list(shots.glob("*.png"))
        if not taken:
            raise RuntimeError("weston-screenshooter took no screenshot")
        shutil.move(taken[0], path)
        return path


class Adopted:
    """A process of the session that another started (a desktop launching a
    program), known by its PID; stopped like one of the session's own."""

    def __init__(self, pid, args):
        self.pid, self.args, self.returncode = pid, args, None

    def poll(self):
        if self.returncode is None:
            try:
                state = Path(f"/proc/{self.pid}/stat").read_text().rpartition(")")[2].split()[0]
            except OSError:
                state = "gone"
            if state in ("Z", "gone"):
                # Reaped by the desktop that started it, or by this process.
                try:
                    os.waitpid(self.pid, os.WNOHANG)
                except ChildProcessError:
                    pass
                self.returncode = 0
        return self.returncode

    def terminate(self):
        end(self.pid)

    kill = terminate

    def wait(self, timeout=None):
        return self.poll()


def end(pid):
    """Ends a process that is not one of our Popen objects, politely first."""
    for sig, wait in ((signal.SIGTERM, 5), (signal.SIGKILL, 5)):
        try:
            os.kill(pid, sig)
        except ProcessLookupError:
            return
        deadline = time.monotonic() + wait
        while time.monotonic() < deadline:
            try:
                if os.waitpid(pid, os.WNOHANG)[0] == pid:
                    return
            except ChildProcessError:  # not ours: watch it go
                try:
                    stat = Path(f"/proc/{pid}/stat").read_text()
                except OSError:
                    return
                if stat.rpartition(")")[2].split()[0] == "Z":
                    return
            time.sleep(0.05)
