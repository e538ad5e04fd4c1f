#!/usr/bin/env bash
# Takes a screenshot of one of Kadrelo's windows, with its frame, under Xvfb,
# with a session bus and a window manager of their own.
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
screen="${KADRELO_SCREEN:-1024x768x24}"

xvfb-run -a -s "-screen 0 $screen" dbus-run-session -- bash -s "$scene" "$program" "$output" <<'SCRIPT'
set -euo pipefail
scene="$1" program="$2" output="$3"
openbox >/dev/null 2>&1 &
wm=$!
program_pid=""
trap 'kill $program_pid $wm 2>/dev/null || true' EXIT
sleep 1
env ${KADRELO_SCREENSHOT_ENV:-} "$program" &
program_pid=$!
scale="${QT_SCALE_FACTOR:-1}"
for assignment in ${KADRELO_SCREENSHOT_ENV:-}; do
    [[ "$assignment" == QT_SCALE_FACTOR=* ]] && scale="${assignment#QT_SCALE_FACTOR=}"
done

window() { # the program's visible window whose title matches
    timeout 10 xdotool search --sync --all --onlyvisible --pid "$program_pid" --name "$1" | head -1
}
client_height() {
    xwininfo -id "$1" | awk '/^  Height:/ { print $2 }'
}
at() { # clicks a window at logical pixels of its client area (fractions of a scale too)
    read -r x y < <(awk -v x="$2" -v y="$3" -v s="$scale" \
        'BEGIN { printf "%d %d\n", x * s + 0.5, y * s + 0.5 }')
    xdotool mousemove --window "$1" "$x" "$y" click 1
}
frame() { # the window's outer frame as WxH+X+Y: its client area and the frame's extents
    local id="$1" x y w h left right top bottom
    x="$(xwininfo -id "$id" | awk '/Absolute upper-left X/ { print $4 }')"
    y="$(xwininfo -id "$id" | awk '/Absolute upper-left Y/ { print $4 }')"
    w="$(xwininfo -id "$id" | awk '/^  Width:/ { print $2 }')"
    h="$(client_height "$id")"
    read -r left right top bottom < <(xprop -id "$id" _NET_FRAME_EXTENTS |
        sed 's/.*= *//; s/,/ /g')
    echo "$((w + left + right))x$((h + top + bottom))+$((x - left))+$((y - top))"
}

main="$(window 'Kadrelo-')"
sleep 1
shown="$main"
case "$scene" in
main) ;;
training)
    # The Training button, reckoned from the bottom of the client area (the
    # menu bar's height varies with the font); then Start on the training window.
    at "$main" 76 "$(awk -v h="$(client_height "$main")" -v s="$scale" 'BEGIN { print h / s - 37 }')"
    shown="$(window '^トレーニング$')"
    sleep 0.5
    at "$shown" 68 14
    sleep 1.75
    ;;
instructions)
    # The first menu of the bar, Right to the help menu (its first item
    # chosen), Return.
    at "$main" 10 10
    sleep 0.5
    xdotool key Right Return
    shown="$(window '^操作方法$')"
    sleep 1
    ;;
about)
    at "$main" 10 10
    sleep 0.5
    xdotool key Right Down Return
    shown="$(window '^バージョン情報$')"
    sleep 1
    ;;
*) echo "unknown scene: $scene" >&2; exit 2 ;;
esac
# -silent: without it ImageMagick rings the X bell.
if [[ -n "${KADRELO_SCREENSHOT_WHOLE:-}" ]]; then
    import -silent -window root "$output"
else
    import -silent -window root -crop "$(frame "$shown")" +repage "$output"
fi
SCRIPT
echo "wrote $output"
