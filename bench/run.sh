#!/usr/bin/env bash
# Runs every benchmark and prints the tables, which it also writes to
# bench/results.md (or $KADRELO_BENCH_RESULTS). Sets up and builds first.
#   bench/run.sh            RUNS30 and RUNS600 (environment) set how many runs
#                           of 3 s and of 60 s the tick benchmark makes,
#                           LISTRUNS how many times the list benchmark runs,
#                           STARTUPS how many interleaved pairs of starts,
#                           GAMES how many games are judged under Wine.
#   KADRELO_BENCH_DISPLAY   the X display number to start (default: a free one)
#   KADRELO_BENCH_WINEPREFIX the Wine prefix (default: a fresh one, removed after)
#   KADRELO_BENCH_WINDOWS   a folder with the Windows build's kadrelo.exe and the
#                           DLLs beside it (the portable zip unpacked), whose
#                           judgement under Wine is measured too
set -euo pipefail
repo_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$repo_root/scripts/install-packages.sh" bench >/dev/null
"$repo_root/scripts/setup.sh" >/dev/null
bench_dir="${KADRELO_BUILD_DIR:-$repo_root/build}/bench"
bench="$bench_dir/kadrelo_bench"
launch="$bench_dir/kadrelo_launch"
runs30="${RUNS30:-10}"
runs600="${RUNS600:-2}"
startups="${STARTUPS:-30}"
games="${GAMES:-20}"
work="$(mktemp -d)"
started_pids=()
cleanup() {
    local pid
    for pid in "${started_pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

quiet() { grep -v -e 'does not support' -e XDG_RUNTIME_DIR -e dbus-daemon || true; }

echo "Tick accuracy: $runs30 runs of 30 ticks and $runs600 runs of 600 ticks per setting" >&2
QT_QPA_PLATFORM=offscreen "$bench" ticks "$runs30" "$runs600" 2>&1 | quiet > "$work/idle"
QT_QPA_PLATFORM=offscreen "$bench" ticks "$runs30" "$runs600" busy 2>&1 | quiet > "$work/busy"
QT_NO_GLIB=1 QT_QPA_PLATFORM=offscreen "$bench" ticks "$runs30" "$runs600" 2>&1 | quiet > "$work/noglib"

echo "Memory over visits and games" >&2
QT_QPA_PLATFORM=offscreen "$bench" cycles 10000 2>&1 | quiet > "$work/cycles"

echo "Games and Clear list by the length of the results list" >&2
for ((i = 0; i < ${LISTRUNS:-3}; ++i)); do
    QT_QPA_PLATFORM=offscreen "$bench" list 100 2>&1 | quiet
done > "$work/list"

echo "Start-up, memory and wake-ups under Xvfb with Openbox" >&2
# A display of its own, and the window manager the start-up figures are taken
# under; the server's pid, to count its wake-ups too.
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
if [[ -n "${KADRELO_BENCH_DISPLAY:-}" ]]; then
    Xvfb ":${KADRELO_BENCH_DISPLAY#:}" -screen 0 1280x1024x24 -nolisten tcp 2>/dev/null &
    started_pids+=($!)
    server_pid=$!
    export DISPLAY=":${KADRELO_BENCH_DISPLAY#:}"
else
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display-number" 2>/dev/null &
    started_pids+=($!)
    server_pid=$!
    until [[ -s "$work/display-number" ]]; do sleep 0.1; done
    export DISPLAY=":$(head -n1 "$work/display-number")"
fi
until xdpyinfo >/dev/null 2>&1; do sleep 0.1; done
openbox >/dev/null 2>&1 &
started_pids+=($!)
sleep 1
# kadrelo_launch stamps CLOCK_MONOTONIC just before exec; the game as main()
# starts it and the separate minimal program take turns, so that whatever
# else the machine does falls on both alike.
for ((i = 0; i < startups; ++i)); do
    "$launch" "$bench_dir/kadrelo_startup" | sed "s/^/kadrelo_/"
    "$launch" "$bench_dir/kadrelo_minimal" | sed "s/^/minimal_/"
done 2>&1 | quiet > "$work/startup"
# strace counts the image-format plugin files and the failed opens of each
# program on its way to the first frame.
for subject in kadrelo minimal; do
    binary="$bench_dir/kadrelo_$subject"
    [[ "$subject" == kadrelo ]] && binary="$bench_dir/kadrelo_startup"
    strace -f -e trace=openat -o "$work/strace" "$launch" "$binary" >/dev/null 2>&1
    echo "${subject}_plugins=$(grep -c "/imageformats/[^\"]*\.so\"" "$work/strace" || true)" \
        "failed_library_opens=$(grep ENOENT "$work/strace" | grep -c "\.so[.0-9]*\"" || true)"
done > "$work/opens"
{
    "$bench" idle kadrelo 10
    "$bench" idle minimal 10 | sed "s/^/minimal_/"
    export KADRELO_BENCH_SERVER_PID="$server_pid"
    "$bench" running training 10 | sed "s/^/training_/"
    "$bench" running training 10 shm | sed "s/^/shm_/"
    "$bench" running main 10 | sed "s/^/main_/"
    for ((i = 0; i < 3; ++i)); do
        "$bench" notice kadrelo | sed "s/^/notice_/"
        "$bench" notice plain | sed "s/^/plain_/"
    done
} 2>&1 | quiet > "$work/display"

# Wayland: the same stopwatches on a headless Weston.
if command -v weston >/dev/null; then
    echo "Wake-ups on Wayland (headless Weston)" >&2
    socket="kadrelo-bench-$$"
    weston --backend=headless-backend.so --socket="$socket" --idle-time=0 >/dev/null 2>&1 &
    weston_pid=$!
    started_pids+=("$weston_pid")
    for _ in {1..50}; do [[ -S "$XDG_RUNTIME_DIR/$socket" ]] && break; sleep 0.1; done
    {
        export KADRELO_BENCH_SERVER_PID="$weston_pid"
        WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland "$bench" running training 10 | sed "s/^/training_/"
        WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland "$bench" running main 10 | sed "s/^/main_/"
    } 2>&1 | quiet > "$work/wayland"
fi

# Windows under Wine: the floor program on the same timers as the game's
# Windows build, cross-built here, its ticks and its judgement of Stops
# 3000.6 ms after Start pressed through XTEST.
floor="$work/tickfloor.exe"
if command -v wine >/dev/null && [[ -x "$bench_dir/kadrelo_xpresses" ]] &&
    x86_64-w64-mingw32-g++-posix -std=c++20 -O2 -static -o "$floor" \
        "$repo_root/bench/windows/tickfloor.cpp" -lwinmm 2>/dev/null; then
    echo "The tick under Wine: $games games judged per timer" >&2
    export WINEPREFIX="${KADRELO_BENCH_WINEPREFIX:-$work/wine}" WINEDEBUG=-all
    wineboot -i >/dev/null 2>&1 || true
    for timer in waitable timesetevent; do
        wine "$floor" ticks "$timer" 300 | sed "s/^/${timer}_/"
        wine "$floor" judge "$timer" "$games" > "$work/judge" 2>&1 &
        floor_pid=$!
        until grep -q ready "$work/judge" 2>/dev/null; do sleep 0.2; done
        sleep 1
        "$bench_dir/kadrelo_xpresses" "$games" 3000.6 >/dev/null
        wait "$floor_pid" || true
        sed "s/^/${timer}_/" "$work/judge"
    done 2>&1 | quiet > "$work/wine"
    # The game itself, started afresh for each game, so that no notice of the
    # one before holds the keyboard. A warm-up game clicked with the mouse
    # (one second, Stop, Again) gives it the keyboard, with the focus on
    # Start; then Return starts and stops it 3000.6 ms apart, as the floor
    # program's games; the notice's title tells the judgement.
    if [[ -n "${KADRELO_BENCH_WINDOWS:-}" && -f "$KADRELO_BENCH_WINDOWS/kadrelo.exe" ]]; then
        echo "The game under Wine: $games games judged" >&2
        window_names() {
            xdotool search --name . 2>/dev/null | while read -r window; do
                xdotool getwindowname "$window" 2>/dev/null
            done
        }
        for ((game = 1; game <= games; ++game)); do
            (cd "$KADRELO_BENCH_WINDOWS" && exec wine kadrelo.exe) >/dev/null 2>&1 &
            game_pid=$!
            main=""
            for _ in {1..300}; do
                main="$(xdotool search --name '^Kadrelo-' 2>/dev/null | head -n1)"
                [[ -n "$main" ]] && break
                sleep 0.1
            done
            if [[ -z "$main" ]]; then
                echo "game_notice=none"
                kill "$game_pid" 2>/dev/null || true
                continue
            fi
            sleep 1
            # The window's position, its menu bar at the top: the Start, Stop
            # and Again buttons' centres.
            eval "$(xdotool getwindowgeometry --shell "$main")"
            "$bench_dir/kadrelo_xpresses" 1 1000 "$((X + 75)),$((Y + 17))" "$((X + 75)),$((Y + 57))" >/dev/null
            sleep 0.3
            xdotool mousemove "$((X + 75))" "$((Y + 97))" click 1
            sleep 0.5
            "$bench_dir/kadrelo_xpresses" 1 3000.6 >/dev/null
            title=""
            for _ in {1..20}; do
                title="$(window_names | grep -x -E 'おめでとうございます|ざんねんでした' | head -n1 || true)"
                [[ -n "$title" ]] && break
                sleep 0.1
            done
            echo "game_notice=${title:-none}"
            kill "$game_pid" 2>/dev/null || true
            wait "$game_pid" 2>/dev/null || true
            for _ in {1..50}; do
                xdotool search --name '^Kadrelo-' >/dev/null 2>&1 || break
                sleep 0.1
            done
        done > "$work/wine-game"
    fi
    wineserver -k 2>/dev/null || true
fi

results="${KADRELO_BENCH_RESULTS:-$repo_root/bench/results.md}"
{
    echo "# Benchmark results"
    echo
    echo "Written by \`bench/run.sh\` (RUNS30=$runs30, RUNS600=$runs600, STARTUPS=$startups) on"
    echo "$(date -u +%F), $(. /etc/os-release && echo "$PRETTY_NAME"), Qt $(qtpaths6 --qt-version 2>/dev/null || echo '?'),"
    echo "$(nproc) cores; other work on the machine shows in the worst cases."
    echo
    python3 - "$work" <<'PY'
import statistics, sys, re
work = sys.argv[1]

def ticks(name):
    rows = {}
    for line in open(f"{work}/{name}"):
        parts = line.split()
        if parts and "@" in parts[0]:
            rows[parts[0]] = dict(p.split("=") for p in parts[1:])
    return rows

settings = [("idle machine", ticks("idle")), ("another core busy", ticks("busy")),
            ("idle, QT_NO_GLIB=1", ticks("noglib"))]
print("### Tick accuracy (error against start + n × interval, ms)\n")
print("| timer | setting | tick 30 median | tick 30 worst | tick 600 median | tick 600 worst | lost | mean period |")
print("|---|---|---|---|---|---|---|---|")
names = [("main", "main window, Start button (100 ms), beside the other two"),
         ("training", "training window, Start (100 ms), beside the other two"),
         ("plain", "plain QTimer, default type (100 ms), beside the other two"),
         ("main-alone", "main window, Start button (100 ms), on its own"),
         ("training-alone", "training window, Start (100 ms), on its own"),
         ("plain-alone", "plain QTimer, default type (100 ms), on its own"),
         ("precise", "QTimer, Qt::PreciseTimer, on its own (100 ms)")]
for key, label in names:
    for setting, rows in settings:
        a, b = rows[f"{key}@30"], rows[f"{key}@600"]
        lost = int(a["lost"]) + int(b["lost"])
        print(f"| {label} | {setting} | {float(a['median']):+.2f} | {float(a['worst']):+.2f} | "
              f"{float(b['median']):+.2f} | {float(b['worst']):+.2f} | {lost} | {float(b['period']):.3f} |")
for key, label in [("menu98", "main window, menu Start (98 ms)"), ("plain98", "plain QTimer, default type (98 ms)")]:
    for setting, rows in settings:
        a = rows[f"{key}@30"]
        print(f"| {label} | {setting} | {float(a['median']):+.2f} | {float(a['worst']):+.2f} | – | – | "
              f"{a['lost']} | {float(a['period']):.3f} |")
print("\nTargets: tick 30 within 1 ms and tick 600 within 2 ms of due at the median, no lost tick on an idle machine.")

def keyed(path, prefixes):
    rows = {}
    try:
        lines = open(path).read().splitlines()
    except FileNotFoundError:
        return rows
    for line in lines:
        for prefix in prefixes:
            if line.startswith(prefix + "_"):
                rows.setdefault(prefix, []).append(dict(
                    p.split("=", 1) for p in line[len(prefix) + 1:].split() if "=" in p))
    return rows

starts = keyed(f"{work}/startup", ["kadrelo", "minimal"])
ff_k = [float(r["first_frame_ms"]) for r in starts.get("kadrelo", []) if "first_frame_ms" in r]
ff_m = [float(r["first_frame_ms"]) for r in starts.get("minimal", []) if "first_frame_ms" in r]
rss_k = [int(r["peak_rss_kb"]) for r in starts.get("kadrelo", []) if "peak_rss_kb" in r]
rss_m = [int(r["peak_rss_kb"]) for r in starts.get("minimal", []) if "peak_rss_kb" in r]
pairs = [k / m for k, m in zip(ff_k, ff_m)]
opens = {}
for line in open(f"{work}/opens"):
    if m := re.match(r"(kadrelo|minimal)_plugins=(\d+) failed_library_opens=(\d+)", line):
        opens[m[1]] = (int(m[2]), int(m[3]))
print(f"\n### Start-up and memory ({len(pairs)} interleaved pairs of starts, Xvfb with Openbox, from exec on CLOCK_MONOTONIC)\n")
print("The minimal Qt program is a separate executable (`kadrelo_minimal`) that links nothing of the game's:")
print("a window of the same widgets with the same Japanese captions, in the face the game chooses.")
print("The game is `app/main.cpp` as built into `kadrelo`, with the same first-frame stamp (`kadrelo_startup`).\n")
print("| | Kadrelo | minimal Qt program | ratio (median of pairs) | ratio (least of pairs) | target |")
print("|---|---|---|---|---|---|")
if pairs:
    print(f"| exec to first frame, median | {statistics.median(ff_k):.1f} ms | {statistics.median(ff_m):.1f} ms | "
          f"{statistics.median(pairs):.2f} | {min(pairs):.2f} | ≤ 1.00 |")
    print(f"| peak resident memory, median | {statistics.median(rss_k) / 1024:.1f} MiB | {statistics.median(rss_m) / 1024:.1f} MiB | "
          f"{statistics.median(rss_k) / statistics.median(rss_m):.2f} | – | ≤ 1.10 |")
k_open, m_open = opens.get("kadrelo", ("?", "?")), opens.get("minimal", ("?", "?"))
print(f"| image-format plugin files opened | {k_open[0]} | {m_open[0]} | – | – | 0 |")
print(f"| failed opens of shared libraries | {k_open[1]} | {m_open[1]} | – | – | as the minimal program |")

display = keyed(f"{work}/display", ["training", "shm", "main", "minimal"])
idle = {}
for line in open(f"{work}/display"):
    if m := re.match(r"(minimal_)?wakeups_per_s=([\d.]+)", line):
        idle["minimal" if m[1] else "kadrelo"] = float(m[2])
print("\n### Idle cost (10 s with no stopwatch running, Xvfb)\n")
print("| | Kadrelo | minimal Qt program | target |")
print("|---|---|---|---|")
print(f"| wake-ups per second | {idle.get('kadrelo', float('nan')):.2f} | {idle.get('minimal', float('nan')):.2f} | 0 of the program's own |")

def wake_rows(rows, labels):
    print("| stopwatch | main thread per second | all threads per second | CPU ms per second | display server's wake-ups per second |")
    print("|---|---|---|---|---|")
    for key, label in labels:
        r = rows.get(key, [{}])[0]
        server = float(r.get("server_per_s", "nan"))
        print(f"| {label} | {float(r.get('main_per_s', 'nan')):.1f} | {float(r.get('all_per_s', 'nan')):.1f} | "
              f"{float(r.get('cpu_ms_per_s', 'nan')):.1f} | {server:.1f} |" if server >= 0 else
              f"| {label} | {float(r.get('main_per_s', 'nan')):.1f} | {float(r.get('all_per_s', 'nan')):.1f} | "
              f"{float(r.get('cpu_ms_per_s', 'nan')):.1f} | – |")

print("\n### Wake-ups of a running stopwatch on X11 (voluntary context switches of all the program's threads over 10 s, Xvfb; the tick is 10 a second)\n")
wake_rows(display, [("training", "training window, Start (time in view), as the game runs: no shared memory"),
                    ("shm", "training window, Start, with X11's shared memory (the toolkit's default)"),
                    ("main", "main window, Start button (time out of sight)")])
print("\nTarget: all threads ≤ 11 a second while the training window counts.")

notices = keyed(f"{work}/display", ["notice", "plain"])
print("\n### The first notice (the About box's texts; peak resident memory it adds, median of 3, Xvfb with Openbox)\n")
print("| | Kadrelo's notice | plain QMessageBox::critical | ratio |")
print("|---|---|---|---|")
added = {k: statistics.median(int(r["notice_added_kb"]) for r in rows) for k, rows in notices.items()}
if "notice" in added and "plain" in added:
    print(f"| peak memory added | {added['notice'] / 1024:.1f} MiB | {added['plain'] / 1024:.1f} MiB | "
          f"{added['notice'] / max(added['plain'], 1):.2f} |")

wayland = keyed(f"{work}/wayland", ["training", "main"])
print("\n### Wake-ups of a running stopwatch on Wayland (headless Weston, 10 s)\n")
if wayland:
    wake_rows(wayland, [("training", "training window, Start (time in view)"),
                        ("main", "main window, Start button (time out of sight)")])
else:
    print("Not measured: no Weston on this machine.")

wine = keyed(f"{work}/wine", ["waitable", "timesetevent"])
print("\n### The tick under Wine (Windows floor program, `bench/windows/tickfloor.cpp`)\n")
if wine:
    print("The floor program keeps the schedule start + n × 100 ms as the game's Windows build does")
    print("(`platform/tick/schedule_windows.cpp`: a waitable timer, high-resolution where granted,")
    print("armed a learnt lead early, the rest waited out on the performance counter, its wake-ups")
    print("through a thread-pool wait as QWinEventNotifier's), or on Qt's precise timer's multimedia timer.")
    print("Stops are pressed through XTEST 3000.6 ms after Start; 3.0 is the right judgement.\n")
    print("| timer | high resolution granted | tick median late | tick worst late | mean period | Stops at 3000.6 ms judged 3.0 |")
    print("|---|---|---|---|---|---|")
    for key, label in [("waitable", "waitable timer, as the game's Windows build"),
                       ("timesetevent", "timeSetEvent, as Qt's precise timer")]:
        rows = wine.get(key, [])
        info = {k: v for r in rows for k, v in r.items()}
        judged = next((r for r in rows if "judged_3.0" in r), {})
        print(f"| {label} | {info.get('high_resolution', '–')} | {float(info.get('median_late_ms', 'nan')):+.3f} ms | "
              f"{float(info.get('worst_late_ms', 'nan')):+.3f} ms | {float(info.get('mean_period_ms', 'nan')):.4f} ms | "
              f"{judged.get('judged_3.0', '?')} of {judged.get('of', '?')} |")
    try:
        notices = [l.split("=", 1)[1].strip() for l in open(f"{work}/wine-game") if l.startswith("game_notice=")]
    except FileNotFoundError:
        notices = []
    if notices:
        congratulated = notices.count("おめでとうございます")
        print(f"\nThe game's Windows build (KADRELO_BENCH_WINDOWS), started afresh for each game, Start and Stop")
        print(f"pressed with Return 3000.6 ms apart: judged 3.0 (おめでとうございます) {congratulated} of {len(notices)}, "
              f"a tenth off (ざんねんでした) {notices.count('ざんねんでした')}, other {notices.count('none')}.")
    else:
        print("\nThe game's own Windows build is judged the same way where KADRELO_BENCH_WINDOWS names it; not in this run.")
    print("Start-up under Wine against a minimal Qt-for-Windows program is not measured yet.")
else:
    print("Not measured: no Wine or MinGW-w64 on this machine.")

games, clears = {}, {}
for line in open(f"{work}/list"):
    if m := re.match(r"entries=(\d+) game_ms=([\d.]+) clear_ms=([\d.]+)", line):
        games.setdefault(int(m[1]), []).append(float(m[2]))
        clears.setdefault(int(m[1]), []).append(float(m[3]))
print(f"\n### Results list (CPU time, offscreen, median of {len(games.get(10, []))} runs, each the median of 100 games and of 5 clears a length)\n")
print("| entries in the list | a game (Start, 30 ticks, Stop, Again) | Clear list |")
print("|---|---|---|")
for entries in sorted(games):
    print(f"| {entries:,} | {statistics.median(games[entries]):.2f} ms | {statistics.median(clears[entries]):.2f} ms |")

print("\n### Memory over visits and games (resident, offscreen)\n")
print("| cycles of training, instructions and a game | resident memory |")
print("|---|---|")
for line in open(f"{work}/cycles"):
    if m := re.match(r"cycles=(\d+) rss_kb=(\d+)", line):
        print(f"| {m[1]} | {int(m[2]) / 1024:.1f} MiB |")
PY
    # The page, where scripts/web.sh has built it (and, to compare, with an
    # untrimmed Qt: KADRELO_WEB_TRIM=0 KADRELO_WEB_BUILD_DIR=build-web-untrimmed).
    echo
    if [[ -f "$repo_root/build-web/site-files.txt" ]]; then
        sites=("trimmed=$repo_root/build-web")
        [[ -f "$repo_root/build-web-untrimmed/site-files.txt" ]] &&
            sites+=("untrimmed=$repo_root/build-web-untrimmed")
        echo "Bytes and first frames in Chromium" >&2
        node "$repo_root/bench/web/run.mjs" "${sites[@]}"
    else
        printf '### In a browser\n\nNot measured: build the page first (scripts/web.sh).\n'
    fi
} | tee "$results"
