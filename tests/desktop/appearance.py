"""The program's own appearance test (every caption fits, every text readable), run
on a condition's server with its settings."""

import subprocess

APPEARANCE_TIMEOUT = 120
# Where Qt 6.4's Wayland client crashes when a window goes while a frame is
# due: on its frame-callback thread, or on the main thread, which then destroys
# the frame callback that thread has just destroyed.
WAYLAND_FRAME_CALLBACK_CRASHES = ("QtWaylandClient::QWaylandWindow::handleFrameCallback",
                                  "QtWaylandClient::QWaylandWindow::reset")


def run_once(run, platform):
    env = dict(run.session.env, QT_QPA_PLATFORM=platform)
    with run.session.log("appearance") as log:
        try:
            code = subprocess.run([run.args.appearance_test], env=env, stdout=log,
                                  stderr=subprocess.STDOUT, timeout=APPEARANCE_TIMEOUT).returncode
        except subprocess.TimeoutExpired:
            code = "timeout"
    lines = (run.output / "appearance.log").read_text(encoding="utf-8",
                                                      errors="replace").splitlines()
    return code, lines, [line.strip() for line in lines if line.startswith("FAIL!")]


def check(run, platform):
    if not run.args.appearance_test:
        run.report.check("appearance", False,
                         "tst_appearance is not built: captions and contrast are unchecked")
        return
    code, lines, failed = run_once(run, platform)
    if platform == "wayland" and code != 0 and not failed and any(
            crash in line for line in lines for crash in WAYLAND_FRAME_CALLBACK_CRASHES):
        # Qt 6.4's Wayland client can crash on its frame-callback thread when a
        # window goes while a frame is due; the test opens and closes dozens of
        # windows. Kept as appearance-crash.log, and run once more.
        (run.output / "appearance.log").rename(run.output / "appearance-crash.log")
        run.report.note("tst_appearance crashed in the toolkit's frame-callback race "
                        "(appearance-crash.log); ran it again")
        code, lines, failed = run_once(run, platform)
    if code != 0 and not failed:
        failed = lines[-15:]  # a crash: what it said last
    run.report.check("appearance", code == 0,
                     f"tst_appearance exit {code}" + "".join(f"\n       {line}" for line in failed))
