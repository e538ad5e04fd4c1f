#!/usr/bin/env bash
# Takes screenshots of Kadrelo under Xvfb, with a session bus and a window
# manager of their own.
#   scripts/screenshot.sh SCENE OUTPUT.png
# SCENE is main, training (the training window counting), instructions or about.
# KADRELO_SCREENSHOT_ENV may carry variables for the program, e.g. QT_SCALE_FACTOR=2.
set -euo pipefail
repo_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
scene="${1:-main}"
output="${2:-$repo_root/docs/$scene.png}"
program="${KADRELO_PROGRAM:-${KADRELO_BUILD_DIR:-$repo_root/build}/app/kadrelo}"
screen="${KADRELO_SCREEN:-1024x768x24}"

xvfb-run -a -s "-screen 0 $screen" dbus-run-session -- bash -s "$scene" "$program" "$output" <<'SCRIPT'
set -euo pipefail
scene="$1" program="$2" output="$3"
openbox >/dev/null 2>&1 &
sleep 1
env ${KADRELO_SCREENSHOT_ENV:-} "$program" &
pid=$!
main="$(xdotool search --sync --name 'Kadrelo-' | head -1)"
sleep 1
scale="${QT_SCALE_FACTOR:-1}"
for assignment in ${KADRELO_SCREENSHOT_ENV:-}; do
    [[ "$assignment" == QT_SCALE_FACTOR=* ]] && scale="${assignment#QT_SCALE_FACTOR=}"
done
at() { # clicks at logical pixels of the main window's client
    xdotool mousemove --window "$main" "$(($1 * scale))" "$(($2 * scale))" click 1
}
case "$scene" in
main) ;;
training)
    # Training is the fourth Tab stop from the list; on the training window Start
    # is the first Tab stop from Stop.
    xdotool key --window "$main" Tab Tab Tab Tab space
    xdotool search --sync --name 'トレーニング' >/dev/null
    sleep 0.5
    xdotool key Tab space
    sleep 1.75
    ;;
instructions)
    at 80 10
    sleep 0.5
    xdotool key Down Return
    sleep 1
    ;;
about)
    at 80 10
    sleep 0.5
    xdotool key Down Down Return
    sleep 1
    ;;
*) echo "unknown scene: $scene" >&2; exit 2 ;;
esac
import -window root "$output"
kill "$pid"
wait "$pid" 2>/dev/null || true
SCRIPT
echo "wrote $output"
