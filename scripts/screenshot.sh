#!/usr/bin/env bash
# Takes a screenshot of one of Kadrelo's windows, with its frame, under Xvfb,
# with a session bus and a window manager of their own (the desktop tests'
# session runner, tests/desktop/screenshot.py).
#   scripts/screenshot.sh SCENE OUTPUT.png
# SCENE is main, training (the training window counting), instructions or about.
# KADRELO_SCREENSHOT_ENV may carry variables for the program, e.g. QT_SCALE_FACTOR=2;
# KADRELO_SCREEN the screen's size and depth; KADRELO_SCREENSHOT_WHOLE=1 keeps the
# whole screen instead of the window.
set -euo pipefail
repo_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
scene="${1:-main}"
output="${2:-$repo_root/docs/$scene.png}"
program="${KADRELO_PROGRAM:-${KADRELO_BUILD_DIR:-$repo_root/build}/app/kadrelo}"
options=(--screen "${KADRELO_SCREEN:-1024x768x24}")
[[ -n "${KADRELO_SCREENSHOT_WHOLE:-}" ]] && options+=(--whole)
# shellcheck disable=SC2086 # the variables are words of their own
exec python3 "$repo_root/tests/desktop/screenshot.py" "$scene" "$output" "$program" \
    "${options[@]}" ${KADRELO_SCREENSHOT_ENV:-}
