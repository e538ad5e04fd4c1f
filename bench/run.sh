#!/usr/bin/env bash
# Runs every benchmark and prints the tables, which it also writes to
# bench/results.md (or $KADRELO_BENCH_RESULTS). Sets up and builds first.
#   bench/run.sh            RUNS30 and RUNS600 (environment) set how many runs
#                           of 3 s and of 60 s the tick benchmark makes,
#                           LISTRUNS how many times the list benchmark runs,
#                           STARTUPS how many interleaved pairs of starts,
#                           GAMES how many games are judged under Wine.
#   KADRELO_BENCH_ONLY      the parts to run, separated by commas (default: all):
#                           ticks, memory, list, x11, wayland, wine, web; with
#                           it, the tables go to KADRELO_BENCH_RESULTS only if
#                           that is set, never to bench/results.md
#   KADRELO_BENCH_DISPLAY   the X display number to start (default: a free one)
#   KADRELO_BENCH_WINEPREFIX the Wine prefix (default: a fresh one, removed
#                           after); a second one, its name and -fewfonts, for
#                           the start-up with a small set of fonts
#   KADRELO_WINDOWS_BUILD_DIR the Windows build (scripts/windows.sh), whose
#                           start-up programs are timed under Wine (default
#                           build-windows)
#   KADRELO_BENCH_WINDOWS   a folder with the Windows build's kadrelo.exe and the
#                           DLLs beside it (default: the Windows build's
#                           portable folder), whose start-up and judgement under
#                           Wine are measured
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
all_parts=ticks,memory,list,x11,wayland,wine,web
parts="${KADRELO_BENCH_ONLY:-$all_parts}"
for part in ${parts//,/ }; do
    [[ ",$all_parts," == *",$part,"* ]] || { echo "$0: no part named $part (parts: $all_parts)" >&2; exit 2; }
done
want() { [[ ",$parts," == *",$1,"* ]]; }
if [[ -n "${KADRELO_BENCH_ONLY:-}" ]]; then
    results="${KADRELO_BENCH_RESULTS:-}"
else
    results="${KADRELO_BENCH_RESULTS:-$repo_root/bench/results.md}"
fi
windows_build="${KADRELO_WINDOWS_BUILD_DIR:-$repo_root/build-windows}"
windows_game="${KADRELO_BENCH_WINDOWS:-$windows_build/packaging/windows/Kadrelo}"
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

if want ticks; then
    echo "Tick accuracy: $runs30 runs of 30 ticks and $runs600 runs of 600 ticks per setting" >&2
    QT_QPA_PLATFORM=offscreen "$bench" ticks "$runs30" "$runs600" 2>&1 | quiet > "$work/idle"
    QT_QPA_PLATFORM=offscreen "$bench" ticks "$runs30" "$runs600" busy 2>&1 | quiet > "$work/busy"
    QT_NO_GLIB=1 QT_QPA_PLATFORM=offscreen "$bench" ticks "$runs30" "$runs600" 2>&1 | quiet > "$work/noglib"
fi

if want memory; then
    echo "Memory over visits and games" >&2
    QT_QPA_PLATFORM=offscreen "$bench" cycles 10000 2>&1 | quiet > "$work/cycles"
fi

if want list; then
    echo "Games and Clear list by the length of the results list" >&2
    for ((i = 0; i < ${LISTRUNS:-3}; ++i)); do
        QT_QPA_PLATFORM=offscreen "$bench" list 100 2>&1 | quiet
    done > "$work/list"
fi

# The Japanese face the game chooses here, that the minimal program is told.
face="Noto Sans CJK JP"
if [[ -n "$(fc-list IPAPGothic family)" ]]; then
    face=IPAPGothic
fi

# A display of its own, and the window manager the start-up figures are taken
# under; the server's pid, to count its wake-ups too.
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
if want x11 || want wine; then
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
        display_number="$(head -n1 "$work/display-number")"
        export DISPLAY=":$display_number"
    fi
    until xdpyinfo >/dev/null 2>&1; do sleep 0.1; done
    openbox >/dev/null 2>&1 &
    started_pids+=($!)
    sleep 1
fi

if want x11; then
    echo "Start-up, memory and wake-ups under Xvfb with Openbox" >&2
    # kadrelo_launch stamps CLOCK_MONOTONIC just before exec; the game as main()
    # starts it and the separate minimal program take turns, so that whatever
    # else the machine does falls on both alike.
    for ((i = 0; i < startups; ++i)); do
        "$launch" "$bench_dir/kadrelo_startup" | sed "s/^/kadrelo_/"
        "$launch" "$bench_dir/kadrelo_minimal" "$face" | sed "s/^/minimal_/"
    done 2>&1 | quiet > "$work/startup"
    # strace counts the image-format plugin files and the failed opens of each
    # program on its way to the first frame.
    for subject in kadrelo minimal; do
        command=("$bench_dir/kadrelo_minimal" "$face")
        [[ "$subject" == kadrelo ]] && command=("$bench_dir/kadrelo_startup")
        strace -f -e trace=openat -o "$work/strace" "$launch" "${command[@]}" >/dev/null 2>&1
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
fi

# Wayland: the same stopwatches on a headless Weston.
if want wayland && command -v weston >/dev/null; then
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

# Start-up under Wine, in a prefix booted beforehand and a Wine server kept
# running, as Windows is up before a program starts: kadrelo_launch.exe stamps
# the performance counter just before it creates the process, and the game as
# main() starts it (kadrelo_startup.exe) and the minimal program
# (kadrelo_minimal.exe), both in the game's own folder, take turns after one
# start of each that is not counted.
#   wine_startups PREFIX OUTPUT
wine_startups() {
    local prefix="$1" output="$2" launcher="$work/windows/kadrelo_launch.exe" i
    WINEPREFIX="$prefix" wineserver -p 2>/dev/null || true
    WINEPREFIX="$prefix" wineboot -i >/dev/null 2>&1 || true
    WINEPREFIX="$prefix" wine "$launcher" kadrelo_startup.exe >/dev/null 2>&1 || true
    WINEPREFIX="$prefix" wine "$launcher" kadrelo_minimal.exe "$face" >/dev/null 2>&1 || true
    for ((i = 0; i < startups; ++i)); do
        WINEPREFIX="$prefix" timeout 120 wine "$launcher" kadrelo_startup.exe | sed "s/^/kadrelo_/"
        WINEPREFIX="$prefix" timeout 120 wine "$launcher" kadrelo_minimal.exe "$face" | sed "s/^/minimal_/"
    done 2>&1 | quiet > "$output"
    # The fonts Wine took from fontconfig.
    echo "fonts=$(fc-list | wc -l) families=$(fc-list : family | sort -u | wc -l)" >> "$output"
    WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true
    WINEPREFIX="$prefix" wineserver -w 2>/dev/null || true
}

# Windows under Wine: the floor program on the same timers as the game's
# Windows build, cross-built here, its ticks and its judgement of Stops
# 3000.6 ms after Start pressed through XTEST.
floor="$work/tickfloor.exe"
if want wine && command -v wine >/dev/null && [[ -x "$bench_dir/kadrelo_xpresses" ]] &&
    x86_64-w64-mingw32-g++-posix -std=c++20 -O2 -static -o "$floor" \
        "$repo_root/bench/windows/tickfloor.cpp" -lwinmm 2>/dev/null; then
    export WINEPREFIX="${KADRELO_BENCH_WINEPREFIX:-$work/wine}" WINEDEBUG=-all
    # No offer to download Mono or Gecko, which nothing here needs, and no menu
    # entries for the host.
    export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
    # The game's folder, with the start-up programs of its build beside it.
    if [[ -f "$windows_game/kadrelo.exe" && -f "$windows_build/kadrelo_startup.exe" ]]; then
        cp -r "$windows_game" "$work/windows"
        cp "$windows_build"/kadrelo_{startup,minimal,launch}.exe "$work/windows/"
        echo "Start-up under Wine: $startups interleaved pairs of starts, with the machine's fonts" >&2
        wine_startups "$WINEPREFIX" "$work/wine-startup"
        # Wine lists every font of the machine's to a Windows program, and its
        # DirectWrite reads every one of their files as a program starts; a
        # Windows has a few hundred. With fontconfig's list cut to the Japanese
        # stand-ins and DejaVu, the start-ups come out as on a Windows of few
        # fonts.
        mkdir "$work/fewfonts"
        for family in IPAPGothic MotoyaLMaru 'DejaVu Sans'; do
            fc-list -f '%{file}\n' "$family" | while read -r file; do
                ln -sf "$file" "$work/fewfonts/"
            done
        done
        printf '<?xml version="1.0"?>\n<fontconfig><dir>%s</dir><cachedir>%s</cachedir></fontconfig>\n' \
            "$work/fewfonts" "$work/fewfonts-cache" > "$work/fewfonts.conf"
        echo "Start-up under Wine: $startups interleaved pairs of starts, with few fonts" >&2
        FONTCONFIG_FILE="$work/fewfonts.conf" wine_startups "$WINEPREFIX-fewfonts" "$work/wine-startup-fewfonts"
    fi
    echo "The tick under Wine: $games games judged per timer" >&2
    wineserver -p 2>/dev/null || true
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
    if [[ -f "$windows_game/kadrelo.exe" ]]; then
        echo "The game under Wine: $games games judged" >&2
        window_names() {
            xdotool search --name . 2>/dev/null | while read -r window; do
                xdotool getwindowname "$window" 2>/dev/null
            done
        }
        for ((game = 1; game <= games; ++game)); do
            (cd "$windows_game" && exec wine kadrelo.exe) >/dev/null 2>&1 &
            game_pid=$!
            main=""
            for _ in {1..300}; do
                # Nothing found yet is no failure.
                main="$(xdotool search --name '^Kadrelo-' 2>/dev/null | head -n1 || true)"
                [[ -n "$main" ]] && break
                sleep 0.1
            done
            if [[ -z "$main" ]]; then
                echo "game_notice=none"
                kill "$game_pid" 2>/dev/null || true
                continue
            fi
            sleep 1
            # The window's place on the screen (xwininfo's, which counts the
            # window manager's frame once): its menu bar at the top, then the
            # 340 x 178 client area of the layout, whose Start, Stop and Again
            # buttons are 105 x 25 at (24, 8), (24, 48) and (24, 88).
            read -r X Y HEIGHT < <(xwininfo -id "$main" 2>/dev/null | awk '
                /Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
                /^ *Height/ { h = $2 } END { print x, y, h }') || true
            title=""
            if [[ -n "$HEIGHT" ]]; then
                client=$((Y + HEIGHT - 178))
                "$bench_dir/kadrelo_xpresses" 1 1000 "$((X + 76)),$((client + 20))" \
                    "$((X + 76)),$((client + 60))" >/dev/null || true
                sleep 0.3
                xdotool mousemove "$((X + 76))" "$((client + 100))" click 1 || true
                sleep 0.5
                "$bench_dir/kadrelo_xpresses" 1 3000.6 >/dev/null || true
            fi
            for _ in {1..50}; do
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

{
    echo "# Benchmark results"
    echo
    echo "Written by \`bench/run.sh\` (RUNS30=$runs30, RUNS600=$runs600, STARTUPS=$startups${KADRELO_BENCH_ONLY:+, KADRELO_BENCH_ONLY=$parts}) on"
    echo "$(date -u +%F), $(. /etc/os-release && echo "$PRETTY_NAME"), Qt $(qtpaths6 --qt-version 2>/dev/null || echo '?'),"
    echo "$(nproc) cores; other work on the machine shows in the worst cases."
    python3 - "$work" "$parts" <<'PY'
import os, statistics, sys, re
work = sys.argv[1]
parts = sys.argv[2].split(",")

def ran(*names):
    return all(os.path.exists(f"{work}/{name}") for name in names)

def ticks(name):
    rows = {}
    for line in open(f"{work}/{name}"):
        parts = line.split()
        if parts and "@" in parts[0]:
            rows[parts[0]] = dict(p.split("=") for p in parts[1:])
    return rows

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

def starts(path):
    """First frames and peak memory of the game and of the minimal program,
    start by start, and the first frames' ratios pair by pair."""
    rows = keyed(path, ["kadrelo", "minimal"])
    def values(who, key, kind):
        return [kind(r[key]) for r in rows.get(who, []) if key in r]
    game, minimal = values("kadrelo", "first_frame_ms", float), values("minimal", "first_frame_ms", float)
    return (game, minimal, [k / m for k, m in zip(game, minimal)],
            values("kadrelo", "peak_rss_kb", int), values("minimal", "peak_rss_kb", int))

def startup_rows(path, first_frame, memory):
    game, minimal, pairs, rss_k, rss_m = starts(path)
    if not pairs:
        print(f"| {first_frame}: none seen | – | – | – | – | ≤ 1.00 |")
        return
    print(f"| {first_frame} | {statistics.median(game):.1f} ms | {statistics.median(minimal):.1f} ms | "
          f"{statistics.median(pairs):.2f} | {min(pairs):.2f} | ≤ 1.00 |")
    print(f"| {memory} | {statistics.median(rss_k) / 1024:.1f} MiB | "
          f"{statistics.median(rss_m) / 1024:.1f} MiB | {statistics.median(rss_k) / statistics.median(rss_m):.2f} | – | ≤ 1.10 |")

if ran("idle", "busy", "noglib"):
    settings = [("idle machine", ticks("idle")), ("another core busy", ticks("busy")),
                ("idle, QT_NO_GLIB=1", ticks("noglib"))]
    print("\n### Tick accuracy (error against start + n × interval, ms)\n")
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

if ran("startup", "opens"):
    pairs = starts(f"{work}/startup")[2]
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
    startup_rows(f"{work}/startup", "exec to first frame, median", "peak resident memory, median")
    k_open, m_open = opens.get("kadrelo", ("?", "?")), opens.get("minimal", ("?", "?"))
    print(f"| image-format plugin files opened | {k_open[0]} | {m_open[0]} | – | – | 0 |")
    print(f"| failed opens of shared libraries | {k_open[1]} | {m_open[1]} | – | – | as the minimal program |")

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

if ran("display"):
    display = keyed(f"{work}/display", ["training", "shm", "main", "minimal"])
    idle = {}
    for line in open(f"{work}/display"):
        if m := re.match(r"(minimal_)?wakeups_per_s=([\d.]+)", line):
            idle["minimal" if m[1] else "kadrelo"] = float(m[2])
    print("\n### Idle cost (10 s with no stopwatch running, Xvfb)\n")
    print("| | Kadrelo | minimal Qt program | target |")
    print("|---|---|---|---|")
    print(f"| wake-ups per second | {idle.get('kadrelo', float('nan')):.2f} | {idle.get('minimal', float('nan')):.2f} | 0 of the program's own |")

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

if "wayland" in parts:
    wayland = keyed(f"{work}/wayland", ["training", "main"])
    print("\n### Wake-ups of a running stopwatch on Wayland (headless Weston, 10 s)\n")
    if wayland:
        wake_rows(wayland, [("training", "training window, Start (time in view)"),
                            ("main", "main window, Start button (time out of sight)")])
    else:
        print("Not measured: no Weston on this machine.")

if "wine" in parts and not ran("wine-startup"):
    print("\n### Start-up under Wine\n\nNot measured: no Windows build with its start-up programs (scripts/windows.sh).")
elif ran("wine-startup"):
    game, minimal, pairs, _, _ = starts(f"{work}/wine-startup")
    print(f"\n### Start-up and memory under Wine ({len(pairs)} interleaved pairs of starts, Xvfb with Openbox)\n")
    print("The game's Windows build as `app/main.cpp` builds it (`kadrelo_startup.exe`, with the game's resources)")
    print("and the minimal program (`kadrelo_minimal.exe`, the same sources as on Linux), both in the game's folder")
    print("beside its Qt DLLs and plugins, with the same first-frame stamp; timed from the moment")
    print("`kadrelo_launch.exe` creates the process, on the performance counter, in a prefix booted beforehand,")
    print("its Wine server kept running, after one start of each that is not counted.\n")
    fonts = {}
    for name in ["wine-startup", "wine-startup-fewfonts"]:
        if ran(name):
            for line in open(f"{work}/{name}"):
                if m := re.match(r"fonts=(\d+) families=(\d+)", line):
                    fonts[name] = (int(m[1]), int(m[2]))
    print("| | Kadrelo | minimal Qt program | ratio (median of pairs) | ratio (least of pairs) | target |")
    print("|---|---|---|---|---|---|")
    machine = fonts.get("wine-startup", ("?", "?"))
    setting = f"the machine's fonts ({machine[0]} files, {machine[1]} families)"
    startup_rows(f"{work}/wine-startup", f"{setting}: to first frame, median",
                 f"{setting}: peak resident memory, median")
    if ran("wine-startup-fewfonts"):
        few = fonts.get("wine-startup-fewfonts", ("?", "?"))
        setting = f"few fonts (IPA P Gothic, Motoya L Maru, DejaVu Sans: {few[0]} files)"
        startup_rows(f"{work}/wine-startup-fewfonts", f"{setting}: to first frame, median",
                     f"{setting}: peak resident memory, median")
    print("\nWine hands a Windows program every font fontconfig lists, and Qt's DirectWrite font database")
    print("makes Wine read all of them as each program starts, which a Windows, with its few hundred")
    print("fonts in the system's font cache, does not; the second setting limits fontconfig's list.")

wine = keyed(f"{work}/wine", ["waitable", "timesetevent"])
if ran("wine"):
    print("\n### The tick under Wine (Windows floor program, `bench/windows/tickfloor.cpp`, and the game)\n")
    print("The floor program keeps the schedule start + n × 100 ms as the game's Windows build does")
    print("(`platform/tick/schedule_windows.cpp`: a waitable timer, high-resolution where granted,")
    print("armed a learnt lead early, the rest waited out on the performance counter, its wake-ups")
    print("through a thread-pool wait as QWinEventNotifier's), or on Qt's precise timer's multimedia timer.")
    print("Stops are pressed through XTEST 3000.6 ms after Start; 3.0 is the right judgement.")
    print("The game's Windows build is started afresh for each game and Start and Stop pressed with Return;")
    print("the notice's title tells its judgement (おめでとうございます for 3.0).\n")
    print("| timer | high resolution granted | tick median late | tick worst late | mean period | Stops at 3000.6 ms judged 3.0 |")
    print("|---|---|---|---|---|---|")
    for key, label in [("waitable", "floor program, waitable timer, as the game's Windows build"),
                       ("timesetevent", "floor program, timeSetEvent, as Qt's precise timer")]:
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
        print(f"| the game's Windows build (`kadrelo.exe`) | – | – | – | – | {congratulated} of {len(notices)} |")
        print(f"\nThe game's other judgements: a tenth off (ざんねんでした) {notices.count('ざんねんでした')}, "
              f"no notice seen {notices.count('none')}.")
    else:
        print("\nThe game's own Windows build is judged the same way where its build is found; not in this run.")
elif "wine" in parts:
    print("\n### The tick under Wine\n\nNot measured: no Wine or MinGW-w64 on this machine.")

if ran("list"):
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

if ran("cycles"):
    print("\n### Memory over visits and games (resident, offscreen)\n")
    print("| cycles of training, instructions and a game | resident memory |")
    print("|---|---|")
    for line in open(f"{work}/cycles"):
        if m := re.match(r"cycles=(\d+) rss_kb=(\d+)", line):
            print(f"| {m[1]} | {int(m[2]) / 1024:.1f} MiB |")
PY
    # The page, where scripts/web.sh has built it (and, to compare, with an
    # untrimmed Qt: KADRELO_WEB_TRIM=0 KADRELO_WEB_BUILD_DIR=build-web-untrimmed).
    if ! want web; then
        :
    elif [[ -f "$repo_root/build-web/site-files.txt" ]]; then
        echo
        sites=("trimmed=$repo_root/build-web")
        [[ -f "$repo_root/build-web-untrimmed/site-files.txt" ]] &&
            sites+=("untrimmed=$repo_root/build-web-untrimmed")
        echo "Bytes and first frames in Chromium" >&2
        node "$repo_root/bench/web/run.mjs" "${sites[@]}"
    else
        printf '\n### In a browser\n\nNot measured: build the page first (scripts/web.sh).\n'
    fi
} | if [[ -n "$results" ]]; then tee "$results"; else cat; fi
