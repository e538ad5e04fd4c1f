#!/usr/bin/env python3
"""The Windows installer and uninstaller as players meet them, under Wine on
Xvfb with Openbox, once with an English Windows display language and once with
a Japanese one: their pages in that language (the window titles say which),
every caption on them whole (captioncheck.exe measures each in its font), with
screenshots of every page to look at; a second installer refused while
one runs; and, while the game runs from the folder, a silent setup and a
silent uninstall that change nothing and say so by their exit codes, an
interactive setup that asks the player to close the game and stays on its page
when they cancel, and an interactive uninstall that asks too and goes on once
they have closed it; last, a setup over an installed game that leaves just its
own files.

    check_installer.py SETUP.exe CAPTIONCHECK.exe VERSION SCREENSHOT_FOLDER

A step that cannot run fails the check; nothing is skipped.
"""
import hashlib
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

from check_installed_program import (MAIN_TITLE, PRODUCT, UNINSTALL_KEY, Session, fail,
                                     failures, note, run, wait_for)

# The installer's exit codes, as kadrelo.nsi sets them. Wine hands a Windows
# exit code on to Linux as its lowest byte.
EXIT_GAME_RUNNING = 32
EXIT_SETUP_RUNNING = 1618

# Each display language: the locale Wine takes it from, the titles NSIS's own
# language files give the installer's and the uninstaller's windows, and the
# font they give its pages (English takes the dialogs' own).
LANGUAGES = [
    ("english", "C.UTF-8", "{} Setup", "{} Uninstall", ("MS Shell Dlg", "8")),
    ("japanese", "ja_JP.UTF-8", "{} セットアップ", "{} アンインストール", ("ＭＳ Ｐゴシック", "9")),
]


def exit_code(result):
    return result.returncode & 0xFF


def visible_windows(session, title):
    """The visible top-level X windows whose title is title, spaces aside."""
    found = run(["xdotool", "search", "--onlyvisible", "--name", "."], session.env,
                check=False).stdout.split()
    windows = []
    for window in found:
        name = run(["xprop", "-id", window, "_NET_WM_NAME"], session.env, check=False).stdout
        match = re.search(r'= "(.*)"', name)
        if match and match.group(1).strip() == title:
            windows.append(window)
    return windows


def settled_screenshot(session, path):
    """A screenshot once two in a row are the same: a page drawn whole."""
    previous = None
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline:
        run(["import", "-silent", "-window", "root", path], session.env)
        # ImageMagick's signature: a hash of the pixels alone.
        pixels = run(["identify", "-format", "%#", path], session.env).stdout
        if pixels == previous:
            return
        previous = pixels
        time.sleep(0.3)
    raise RuntimeError(f"the screen did not settle for {os.path.basename(path)}")


def check_captions(session, checker, title, font, what):
    """Every caption of the windows titled title whole in their font, as
    captioncheck.exe measures them."""
    result = run(["wine", checker, title, *font], session.env, check=False, timeout=120)
    if result.returncode != 0:
        fail(f"{what}: {result.stdout.strip()} {result.stderr.strip()}")


def press(session, window, key):
    run(["xdotool", "windowactivate", "--sync", window, "key", key], session.env, check=False)


def folder_state(folder):
    """Every file under folder with its size, time and contents' hash."""
    state = {}
    for root, _, files in os.walk(folder):
        for name in files:
            path = os.path.join(root, name)
            info = os.stat(path)
            with open(path, "rb") as file:
                digest = hashlib.sha256(file.read()).hexdigest()
            state[os.path.relpath(path, folder)] = (info.st_size, info.st_mtime_ns, digest)
    return state


def uninstall_silently(session, install_dir_windows):
    """The uninstaller run silently in place, as its exit code tells: without
    _?= it copies itself away and returns at once. Wine quotes an argument
    with a space in it, and the uninstaller reads _?= only unquoted, so the
    folder goes as the words it is made of."""
    uninstaller = install_dir_windows + "\\uninstall.exe"
    words = ("_?=" + install_dir_windows).split(" ")
    return run(["wine", uninstaller, "/S", *words], session.env, check=False, timeout=180)


def check_language(setup, checker, version, shots, tag, language, setup_title, uninstall_title,
                   font):
    name = f"{PRODUCT} {version}"
    setup_title, uninstall_title = setup_title.format(name), uninstall_title.format(name)
    workdir = tempfile.mkdtemp(prefix="kadrelo-wine-installer.")
    session = None
    processes = []
    try:
        session = Session(workdir, language)
        drive_c = os.path.join(session.prefix, "drive_c")
        install_dir = os.path.join(drive_c, "Program Files", PRODUCT)
        install_dir_windows = "C:\\Program Files\\" + PRODUCT
        shot = lambda page: os.path.join(shots, f"installer-{tag}-{page}.png")

        # The first page, in the display language.
        processes.append(subprocess.Popen(["wine", setup], env=session.env,
                                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        page = wait_for(f"the window \"{setup_title}\"",
                        lambda: visible_windows(session, setup_title), 60)[0]
        settled_screenshot(session, shot("directory"))
        check_captions(session, checker, setup_title, font, f"{tag}: the folder page")

        # A second installer, while the first one runs, is refused.
        second = run(["wine", setup, "/S"], session.env, check=False, timeout=180)
        if exit_code(second) != EXIT_SETUP_RUNNING & 0xFF:
            fail(f"{tag}: a second installer exited with {second.returncode}, "
                 f"not {EXIT_SETUP_RUNNING}")
        if os.path.exists(install_dir):
            fail(f"{tag}: a second installer wrote {install_dir}")

        # Install, then the finish page, whose Finish starts the game.
        press(session, page, "Return")
        wait_for("the installed program", lambda: os.path.exists(
            os.path.join(install_dir, "uninstall.exe")), 120)
        wait_for("the Apps & features entry", lambda: "EstimatedSize" in run(
            ["wine", "reg", "query", UNINSTALL_KEY], session.env, check=False).stdout, 60)
        settled_screenshot(session, shot("finish"))
        check_captions(session, checker, setup_title, font, f"{tag}: the finish page")
        press(session, page, "Return")
        game = wait_for("the game's main window", lambda: visible_windows(session, MAIN_TITLE),
                        60)[0]

        # Over the running game: nothing changes, and the exit code says why.
        before = folder_state(install_dir)
        again = run(["wine", setup, "/S"], session.env, check=False, timeout=180)
        if exit_code(again) != EXIT_GAME_RUNNING:
            fail(f"{tag}: setup over the running game exited with {again.returncode}, "
                 f"not {EXIT_GAME_RUNNING}")
        removal = uninstall_silently(session, install_dir_windows)
        if exit_code(removal) != EXIT_GAME_RUNNING:
            fail(f"{tag}: uninstalling the running game exited with {removal.returncode}, "
                 f"not {EXIT_GAME_RUNNING}")
        after = folder_state(install_dir)
        if after != before:
            changed = sorted(set(before.items()) ^ set(after.items()))
            fail(f"{tag}: files changed while the game ran: {changed}")
        note(f"{tag}: over the running game setup exited {again.returncode}, "
             f"the uninstaller {removal.returncode}; {len(after)} files unchanged")

        # The installer asks the player to close the game; Cancel keeps its page.
        processes.append(subprocess.Popen(["wine", setup], env=session.env,
                                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        page = wait_for(f"the window \"{setup_title}\"",
                        lambda: visible_windows(session, setup_title), 60)[0]
        press(session, page, "Return")
        question = wait_for("the question to close the game", lambda: [
            w for w in visible_windows(session, setup_title) if w != page], 30)[0]
        settled_screenshot(session, shot("install-game-running"))
        press(session, question, "Escape")
        wait_for("the question to go", lambda: visible_windows(session, setup_title) == [page], 30)
        if folder_state(install_dir) != before:
            fail(f"{tag}: the installer changed files while asking to close the game")
        press(session, page, "Escape")
        wait_for("the installer to end", lambda: not visible_windows(session, setup_title), 30)

        # The uninstaller's page, then its question while the game runs.
        processes.append(subprocess.Popen(["wine", os.path.join(install_dir, "uninstall.exe")],
                                          env=session.env, stdout=subprocess.DEVNULL,
                                          stderr=subprocess.DEVNULL))
        confirm = wait_for(f"the window \"{uninstall_title}\"",
                           lambda: visible_windows(session, uninstall_title), 60)[0]
        settled_screenshot(session, shot("uninstall"))
        check_captions(session, checker, uninstall_title, font, f"{tag}: the uninstaller's page")
        press(session, confirm, "Return")
        question = wait_for("the question to close the game", lambda: [
            w for w in visible_windows(session, uninstall_title) if w != confirm], 30)[0]
        settled_screenshot(session, shot("game-running"))
        if not os.path.exists(os.path.join(install_dir, "kadrelo.exe")):
            fail(f"{tag}: the uninstaller removed the program before the game was closed")

        # The player closes the game and retries: the uninstall goes through.
        press(session, game, "alt+F4")
        wait_for("the game to end", lambda: not visible_windows(session, MAIN_TITLE), 30)
        press(session, question, "Return")
        wait_for("the folder to go", lambda: not os.path.exists(install_dir), 120)
        settled_screenshot(session, shot("uninstalled"))
        check_captions(session, checker, uninstall_title, font, f"{tag}: the uninstaller's last page")
        press(session, confirm, "Return")
        wait_for("the uninstaller to end",
                 lambda: not visible_windows(session, uninstall_title), 30)
        if run(["wine", "reg", "query", UNINSTALL_KEY], session.env, check=False).returncode == 0:
            fail(f"{tag}: the Apps & features entry is left after uninstalling")

        # Installed twice over: the second removes what the first installed,
        # by the first's uninstaller, and puts the same files back.
        for which in ("first", "second"):
            result = run(["wine", setup, "/S"], session.env, check=False, timeout=180)
            if result.returncode != 0:
                fail(f"{tag}: the {which} silent install exited with {result.returncode}")
        installed_twice = set(folder_state(install_dir))
        if installed_twice != set(before):
            fail(f"{tag}: installed twice over, the folder holds "
                 f"{sorted(installed_twice ^ set(before))} besides or instead of its files")
        if "EstimatedSize" not in run(["wine", "reg", "query", UNINSTALL_KEY], session.env,
                                      check=False).stdout:
            fail(f"{tag}: no Apps & features entry after installing twice over")
    except Exception as error:  # a step that cannot run fails the check
        fail(f"{tag}: {type(error).__name__}: {error}")
    finally:
        if session is not None:
            session.close()
        for process in processes:
            if process.poll() is None:
                process.kill()
                process.wait()
        shutil.rmtree(workdir, ignore_errors=True)


def main():
    setup, checker = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    version, shots = sys.argv[3], os.path.abspath(sys.argv[4])
    os.makedirs(shots, exist_ok=True)
    for tag, language, setup_title, uninstall_title, font in LANGUAGES:
        check_language(setup, checker, version, shots, tag, language, setup_title,
                       uninstall_title, font)
    if failures:
        print(f"{len(failures)} check(s) failed", flush=True)
        return 1
    print(f"all checks passed; screenshots in {shots}", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
