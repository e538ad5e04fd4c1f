#!/usr/bin/env bash
# Plays the program to Orca, the screen reader, and checks what it says when
# the instructions window opens: the window's title, announced as a window,
# and the first line of the instructions.
#   orca_reads_instructions.sh PROGRAM
#
# Everything runs headless and private: an X server on a display number of
# its own, a window manager, a session bus of its own (the accessibility bus
# is started on it), and a temporary home, so Orca's first-run settings never
# touch the user's. Orca reaches no speech server and no sound server: what it
# says goes only into its debug log, which is read here. The program is driven
# with key presses, as a screen-reader user drives it: Alt to the menu bar,
# Right to ヘルプ, Down to 操作方法, Return.
#
# Exit status 0 when both were spoken, 1 when not, 2 when the run itself went
# wrong (a server that did not start, a window that did not appear, Orca ended
# from outside: "orca --replace" by the same user kills every other Orca).
#
# ctest -L screenreader runs it on the build's program. KADRELO_ORCA_KEEP=1
# keeps Orca's log and the run's other files (they are kept anyway when the
# check fails); KADRELO_ORCA_TIMEOUT sets the seconds any one step may take
# (60).
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
program="$(realpath "${1:?usage: orca_reads_instructions.sh PROGRAM}")"

# Orca starts only when it is the only Orca of this user, and asks pgrep. The
# check runs in a session of its own, and its Orca is shown only the Orcas of
# that session, so runs side by side, or the user's own Orca, do not stop it.
if [[ "${KADRELO_ORCA_SESSION:-}" != "$$" ]]; then
    exec setsid --wait bash -c 'export KADRELO_ORCA_SESSION=$$; exec bash "$0" "$@"' "$0" "$@"
fi

title="操作方法"
first_line="スタートを押し3秒たったら"
main_title="Kadrelo-ぴったし3秒当てましょう-"
# Orca speaks a window's title followed by its role; these are Orca's English
# names of the roles of windows.
window_roles="dialog|frame|window|alert"

step_timeout="${KADRELO_ORCA_TIMEOUT:-60}" # seconds for any one thing to happen

for tool in orca Xvfb dbus-daemon openbox xdotool xprop script setsid ps python3; do
    if ! command -v "$tool" >/dev/null; then
        echo "missing $tool (scripts/debian-packages.txt lists its package)" >&2
        exit 2
    fi
done

work="$(mktemp -d "${TMPDIR:-/tmp}/kadrelo-orca.XXXXXX")"
log="$work/orca.log"
pids=() # every process started here, in the order they were started
result=2

stop_process() { # ends one process, politely first
    local pid="$1" i
    kill "$pid" 2>/dev/null || return 0
    for ((i = 0; i < 50; i++)); do
        kill -0 "$pid" 2>/dev/null || return 0
        [[ "$(ps -o stat= -p "$pid" 2>/dev/null)" == Z* ]] && return 0
        sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null || true
}

leftovers=()
find_leftovers() { # processes still running in the given sessions, but this shell
    local session pid stat
    leftovers=()
    for session in "$@"; do
        ps -o pid=,stat= -s "$session" >"$work/processes" 2>/dev/null || true
        while read -r pid stat; do
            [[ "$pid" == "$$" || "$stat" == Z* ]] && continue
            kill -0 "$pid" 2>/dev/null && leftovers+=("$pid")
        done <"$work/processes"
    done
    return 0
}

finish() {
    local i pid sessions=("$$")
    # Orca runs in a session of its own, that of the terminal script gives it.
    [[ -s "$work/orca.pid" ]] && sessions+=("$(cat "$work/orca.pid")")
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        stop_process "${pids[i]}"
    done
    # Services the buses started on demand (the accessibility bus, its
    # registry) end with the buses; anything of this run still left is ended.
    find_leftovers "${sessions[@]}"
    for pid in "${leftovers[@]}"; do
        echo "ending left-over process $pid ($(ps -o comm= -p "$pid" 2>/dev/null))" >&2
        stop_process "$pid"
    done
    if ((result == 0)) && [[ -z "${KADRELO_ORCA_KEEP:-}" ]]; then
        rm -rf "$work"
    else
        echo "Orca's log and the run's files are in $work" >&2
    fi
    exit "$result"
}
trap finish EXIT
trap 'exit' INT TERM HUP

fail_run() {
    echo "orca_reads_instructions: $*" >&2
    if [[ -s "$log" ]]; then
        echo "--- Orca said:" >&2
        python3 "$here/spoken.py" "$log" >&2 || true
    fi
    result=2
    exit
}

orca_pid=""
check_orca() { # Orca, once started, must live until the end
    [[ -z "$orca_pid" ]] || kill -0 "$orca_pid" 2>/dev/null && return 0
    local status
    status="$(grep -ao 'COMMAND_EXIT_CODE="[0-9]*"' "$log" | grep -o '[0-9]*' || true)"
    # Orca --replace, or orca -s, ends every other Orca of the user with SIGKILL.
    fail_run "Orca ended while the check ran (exit status ${status:-unknown}$(
        [[ "$status" == 137 ]] && echo ", killed: was another Orca started with --replace?"))"
}

wait_for() { # DESCRIPTION COMMAND...: polls COMMAND until it succeeds
    local description="$1" deadline=$((SECONDS + step_timeout))
    shift
    until "$@"; do
        check_orca
        ((SECONDS < deadline)) || fail_run "timed out after ${step_timeout}s waiting for $description"
        sleep 0.2
    done
}

spoken_since() { # OFFSET PATTERN: Orca spoke a line matching PATTERN after byte OFFSET
    grep -Eq -- "$2" <<<"$(python3 "$here/spoken.py" "$log" "$1")"
}

log_size() { stat -c %s "$log" 2>/dev/null || echo 0; }

mkdir -p "$work"/{home,config,data,cache,state,runtime,bin}
chmod 700 "$work/runtime"

# The pgrep Orca calls: the real one, limited to the calling session.
real_pgrep="$(command -v pgrep || true)"
{
    echo '#!/bin/sh'
    if [[ -n "$real_pgrep" ]]; then
        echo "exec '$real_pgrep' --session 0 \"\$@\""
    else
        echo 'exit 1'
    fi
} >"$work/bin/pgrep"
chmod +x "$work/bin/pgrep"

# A private desktop session: nothing of the caller's reaches Orca or the program.
unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS SESSION_MANAGER \
    QT_QPA_PLATFORMTHEME QT_STYLE_OVERRIDE QT_SCALE_FACTOR QT_FONT_DPI XDG_CURRENT_DESKTOP \
    XDG_SESSION_TYPE LANGUAGE GTK_MODULES NO_AT_BRIDGE GDK_BACKEND
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" \
    XDG_CACHE_HOME="$work/cache" XDG_STATE_HOME="$work/state" XDG_RUNTIME_DIR="$work/runtime"
# Orca's own words (role names, messages) in English, the program's in Japanese.
export LANG=C.UTF-8 LC_ALL=C.UTF-8
# Settings live in memory only, and no sound or speech server is reachable:
# speech-dispatcher is neither found nor started, nothing is ever heard.
export GSETTINGS_BACKEND=memory
export SPEECHD_ADDRESS="unix_socket:$work/runtime/no-speech-dispatcher" \
    SPEECHD_CMD="$work/no-speech-dispatcher"
export PULSE_SERVER="unix:$work/runtime/no-pulseaudio"

ready_within() { # SECONDS PID COMMAND...: COMMAND succeeds while process PID lives
    local deadline=$((SECONDS + $1)) pid="$2"
    shift 2
    until "$@"; do
        kill -0 "$pid" 2>/dev/null && ((SECONDS < deadline)) || return 1
        sleep 0.1
    done
}

window_manager_up() {
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"
}

# The X server gets a display number at random, far above those xvfb-run -a and
# servers that pick their own number start from; it fails at once on a number
# that is taken, and says through -displayfd when it is ready. A server or a
# window manager that does not come up is replaced on another number.
start_desktop() {
    local attempt x_server window_manager
    for ((attempt = 0; attempt < 5; attempt++)); do
        DISPLAY=":$((200 + RANDOM % 800))"
        export DISPLAY
        : >"$work/display"
        Xvfb "$DISPLAY" -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$work/display" \
            >>"$work/xvfb.log" 2>&1 &
        x_server=$!
        if ready_within "$step_timeout" "$x_server" test -s "$work/display" &&
            ready_within 10 "$x_server" xprop -root -len 0 _NET_SUPPORTING_WM_CHECK >/dev/null 2>&1; then
            openbox >>"$work/openbox.log" 2>&1 &
            window_manager=$!
            if ready_within "$step_timeout" "$window_manager" window_manager_up; then
                pids+=("$x_server" "$window_manager")
                return 0
            fi
            stop_process "$window_manager"
        fi
        stop_process "$x_server"
        echo "no X server with a window manager came up on $DISPLAY; trying another display" >&2
    done
    fail_run "no X server with a window manager came up in $attempt tries"
}
start_desktop

dbus-daemon --session --nofork --print-address=3 3>"$work/bus" >"$work/dbus.log" 2>&1 &
pids+=($!)
wait_for "the session bus" test -s "$work/bus"
DBUS_SESSION_BUS_ADDRESS="$(head -1 "$work/bus")"
export DBUS_SESSION_BUS_ADDRESS

# Python buffers a file but not a terminal: through script's terminal Orca's
# log is written line by line, and can be followed while Orca runs. Orca's
# debug log is where it records every utterance.
PATH="$work/bin:$PATH" script -qfe -c "echo \$\$ >'$work/orca.pid'; exec orca --debug-file=/dev/tty" \
    "$log" </dev/null >/dev/null 2>&1 &
pids+=($!)
orca_pid=$! # until Orca itself is known, the terminal it runs in
wait_for "Orca" test -s "$work/orca.pid"
orca_pid="$(cat "$work/orca.pid")"
pids+=("$orca_pid")
wait_for "Orca to speak" spoken_since 0 .

QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 \
    "$program" >"$work/program.log" 2>&1 &
program_pid=$!
pids+=("$program_pid")
wait_for "Orca to announce the main window" spoken_since 0 "$main_title"

# The menu bar: Alt alone moves there, Right to ヘルプ, Down opens it on its
# first item, 操作方法. Alt is held for a moment: pressed and released in the
# same instant while Orca listens to the keys, it left the menu bar at once.
mark="$(log_size)"
xdotool keydown alt sleep 0.2 keyup alt
wait_for "Orca to announce the menu bar" spoken_since "$mark" 'メニュー'
mark="$(log_size)"
xdotool key Right
wait_for "Orca to announce the help menu" spoken_since "$mark" 'ヘルプ'
mark="$(log_size)"
xdotool key Down
wait_for "Orca to announce the menu item" spoken_since "$mark" "$title"

# From here on, what Orca says is about the window that opens.
mark="$(log_size)"
xdotool key Return
wait_for "the instructions window" bash -c "xdotool search --all --pid $program_pid --name '^$title\$' >/dev/null 2>&1"
both_spoken() {
    spoken_since "$mark" "$title ($window_roles)" && spoken_since "$mark" "$first_line"
}
# The focus lands on Close last; after it, Orca is given a few seconds more.
deadline=$((SECONDS + step_timeout))
close_seen=""
until both_spoken; do
    if [[ -z "$close_seen" ]] && spoken_since "$mark" '閉じる'; then
        close_seen=$SECONDS
    fi
    [[ -n "$close_seen" ]] && ((SECONDS - close_seen >= 3)) && break
    ((SECONDS < deadline)) || break
    check_orca
    sleep 0.2
done
check_orca

echo "Orca said, when the instructions window opened:"
python3 "$here/spoken.py" "$log" "$mark" | sed 's/^/  /'
result=0
if ! spoken_since "$mark" "$title ($window_roles)"; then
    echo "FAIL: the window's title \"$title\" was not announced as a window" >&2
    result=1
fi
if ! spoken_since "$mark" "$first_line"; then
    echo "FAIL: the first line of the instructions \"$first_line\" was not spoken" >&2
    result=1
fi
((result == 0)) && echo "PASS: Orca read the window's title and its instructions"
exit
