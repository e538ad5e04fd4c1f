#!/usr/bin/env bash
# Runs every benchmark and prints the tables, which it also writes to
# bench/results.md (or $KADRELO_BENCH_RESULTS). Sets up and builds first.
#   bench/run.sh            RUNS30 and RUNS600 (environment) set how many runs
#                           of 3 s and of 60 s the tick benchmark makes,
#                           LISTRUNS how many times the list benchmark runs.
set -euo pipefail
repo_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$repo_root/scripts/setup.sh" >/dev/null
bench="${KADRELO_BUILD_DIR:-$repo_root/build}/bench/kadrelo_bench"
launch="$(dirname "$bench")/kadrelo_launch"
runs30="${RUNS30:-10}"
runs600="${RUNS600:-2}"
startups="${STARTUPS:-30}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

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

echo "Start-up, memory and wake-ups under Xvfb" >&2
# kadrelo_launch stamps CLOCK_MONOTONIC just before exec; strace counts the
# image-format plugin files each program opens on its way to the first frame.
xvfb-run -a dbus-run-session -- bash -c '
    for ((i = 0; i < $3; ++i)); do
        "$2" "$1" startup kadrelo; "$2" "$1" startup minimal | sed "s/^/minimal_/"
    done
    for subject in kadrelo minimal; do
        strace -f -e trace=openat -o "$4/strace" "$2" "$1" startup "$subject" >/dev/null
        echo "${subject}_plugins=$(grep -c "/imageformats/[^\"]*\.so\"" "$4/strace" || true)"
    done
    "$1" idle kadrelo 10; "$1" idle minimal 10 | sed "s/^/minimal_/"
    "$1" running training 10 | sed "s/^/training_/"; "$1" running main 10 | sed "s/^/main_/"
    QT_XCB_NO_MITSHM=1 "$1" running training 10 | sed "s/^/noshm_/"
' display "$bench" "$launch" "$startups" "$work" 2>&1 | quiet > "$work/display"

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

kad, mini = {"ff": [], "rss": []}, {"ff": [], "rss": []}
wake, plugins, running = {}, {}, {}
for line in open(f"{work}/display"):
    if m := re.match(r"(kadrelo|minimal)_plugins=(\d+)", line):
        plugins[m[1]] = int(m[2])
        continue
    target = mini if line.startswith("minimal_") else kad
    line = line.removeprefix("minimal_")
    if m := re.match(r"first_frame_ms=([\d.]+) peak_rss_kb=(\d+)", line):
        target["ff"].append(float(m[1])); target["rss"].append(int(m[2]))
    if m := re.match(r"wakeups_per_s=([\d.]+)", line):
        wake["minimal" if target is mini else "kadrelo"] = float(m[1])
    if m := re.match(r"(training|main|noshm)_main_per_s=([\d.]+) all_per_s=([\d.]+)", line):
        running[m[1]] = (float(m[2]), float(m[3]))
ff_k, ff_m = statistics.median(kad["ff"]), statistics.median(mini["ff"])
rss_k, rss_m = statistics.median(kad["rss"]), statistics.median(mini["rss"])
print(f"\n### Start-up and memory (median of {len(kad['ff'])} starts each, Xvfb, from exec on CLOCK_MONOTONIC)\n")
print("| | Kadrelo | minimal Qt program | ratio | target |")
print("|---|---|---|---|---|")
print(f"| exec to first frame | {ff_k:.1f} ms | {ff_m:.1f} ms | {ff_k / ff_m:.2f} | ≤ 1.10 |")
print(f"| peak resident memory | {rss_k / 1024:.1f} MiB | {rss_m / 1024:.1f} MiB | {rss_k / rss_m:.2f} | ≤ 1.10 |")
print(f"| image-format plugin files opened | {plugins.get('kadrelo', '?')} | {plugins.get('minimal', '?')} | – | 0 |")
print("\n### Idle cost (10 s with no stopwatch running, Xvfb)\n")
print("| | Kadrelo | minimal Qt program | target |")
print("|---|---|---|---|")
print(f"| wake-ups per second | {wake.get('kadrelo', float('nan')):.2f} | {wake.get('minimal', float('nan')):.2f} | 0 of the program's own |")

print("\n### Wake-ups of a running stopwatch (voluntary context switches over 10 s, Xvfb; the tick is 10 a second)\n")
print("| stopwatch | main thread per second | all threads per second |")
print("|---|---|---|")
for key, label in [("training", "training window, Start (time in view)"),
                   ("noshm", "training window, Start, QT_XCB_NO_MITSHM=1"),
                   ("main", "main window, Start button (time out of sight)")]:
    main, every = running.get(key, (float("nan"), float("nan")))
    print(f"| {label} | {main:.1f} | {every:.1f} |")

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
    if [[ -f "$repo_root/build-web/site-files.txt" ]]; then
        echo
        sites=("trimmed=$repo_root/build-web")
        [[ -f "$repo_root/build-web-untrimmed/site-files.txt" ]] &&
            sites+=("untrimmed=$repo_root/build-web-untrimmed")
        echo "Bytes and first frames in Chromium" >&2
        node "$repo_root/bench/web/run.mjs" "${sites[@]}"
    fi
} | tee "$results"
