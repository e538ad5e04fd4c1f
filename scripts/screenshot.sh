#!/usr/bin/env bash
# Takes a screenshot of Kadrelo's main window under Xvfb, with a session bus of
# its own: scripts/screenshot.sh [output.png] [extra xdotool-free delay seconds]
# KADRELO_SCREENSHOT_ENV may carry variables for the program, e.g. QT_SCALE_FACTOR=2.
set -euo pipefail
repo_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
output="${1:-$repo_root/docs/main-window.png}"
program="${KADRELO_PROGRAM:-${KADRELO_BUILD_DIR:-$repo_root/build}/app/kadrelo}"
delay="${KADRELO_SCREENSHOT_DELAY:-2}"
geometry="${KADRELO_SCREEN:-640x400x24}"

xvfb-run -a -s "-screen 0 $geometry" dbus-run-session -- bash -c '
    env ${KADRELO_SCREENSHOT_ENV:-} "$1" ${KADRELO_PROGRAM_ARGS:-} &
    pid=$!
    sleep "$2"
    import -window root "$3"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
' screenshot "$program" "$delay" "$output"
echo "wrote $output"
