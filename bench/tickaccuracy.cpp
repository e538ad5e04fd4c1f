// Tick accuracy: the time of every event of a timer against start + n × interval.
#include "tickaccuracy.h"

#include "driving.h"
#include "ui/controlnames.h"
#include "ui/program.h"

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <optional>
#include <thread>
#include <vector>

namespace kadrelo::bench {

namespace {

// Times of every event of one timer, from the moment it was started.
struct TickLog
{
    qint64 startNs = 0;
    std::vector<qint64> tickNs;
};

double errorMs(const TickLog& log, std::size_t tick, int intervalMs)
{
    if (log.tickNs.size() < tick) {
        return 1e9;
    }
    const qint64 elapsed = log.tickNs[tick - 1] - log.startNs;
    return static_cast<double>(elapsed) / 1e6 - static_cast<double>(tick) * intervalMs;
}

// Events that never came: a gap of k intervals between events hides k - 1.
int lostTicks(const TickLog& log, int intervalMs)
{
    int lost = 0;
    qint64 previous = log.startNs;
    for (qint64 t : log.tickNs) {
        const double gaps = static_cast<double>(t - previous) / (intervalMs * 1e6);
        lost += std::max(0, static_cast<int>(std::lround(gaps)) - 1);
        previous = t;
    }
    return lost;
}

double meanPeriodMs(const TickLog& log)
{
    if (log.tickNs.empty()) {
        return 0;
    }
    return static_cast<double>(log.tickNs.back() - log.startNs) / 1e6 /
           static_cast<double>(log.tickNs.size());
}

struct Series
{
    std::vector<double> errors;
    int lost = 0;
    double period = 0;

    void add(const TickLog& log, std::size_t tick, int intervalMs)
    {
        errors.push_back(errorMs(log, tick, intervalMs));
        lost += lostTicks(log, intervalMs);
        period = std::max(period, meanPeriodMs(log));
    }
    [[nodiscard]] double median() const
    {
        std::vector<double> sorted = errors;
        std::sort(sorted.begin(), sorted.end());
        return sorted.empty() ? 0 : sorted[sorted.size() / 2];
    }
    [[nodiscard]] double worst() const
    {
        return std::accumulate(errors.begin(), errors.end(), 0.0, [](double largest, double e) {
            return std::abs(e) > std::abs(largest) ? e : largest;
        });
    }
};

// Logs every event of a timer on the one clock of a run.
class Clock
{
public:
    Clock() { elapsed_.start(); }

    void watch(platform::IntervalTimer* timer, TickLog& log)
    {
        QObject::connect(timer, &platform::IntervalTimer::timer, timer,
                         [this, &log] { log.tickNs.push_back(now()); });
    }
    void watch(QTimer& timer, TickLog& log)
    {
        QObject::connect(&timer, &QTimer::timeout, &timer,
                         [this, &log] { log.tickNs.push_back(now()); });
    }
    [[nodiscard]] qint64 now() const { return elapsed_.nsecsElapsed(); }

private:
    QElapsedTimer elapsed_;
};

void runUntil(const std::vector<const TickLog*>& logs, std::size_t ticks)
{
    while (std::any_of(logs.begin(), logs.end(),
                       [ticks](const TickLog* log) { return log->tickNs.size() < ticks; })) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

// The timing windows' timers: Start on the main window, or Start on the
// training window opened by the Training menu item (which hides the main
// window), or both at once; or the main window's 98 ms menu Start.
struct Windows
{
    bool mainStart = false;
    bool trainingStart = false;
    bool menuStart = false;
};

// One run of the windows asked for, with a plain QTimer of plainType beside
// them unless plainType is empty. Logs the main window's timer, the training
// window's and the plain one.
struct Run
{
    TickLog mainWindow;
    TickLog trainingWindow;
    TickLog plain;
};

Run runOnce(std::size_t ticks, Windows windows, std::optional<Qt::TimerType> plainType)
{
    SilentDesktop desktop;
    ui::Program program(desktop);
    program.start();
    QCoreApplication::processEvents();

    Clock clock;
    Run run;
    std::vector<const TickLog*> running;
    const ui::Form& mainWindow = program.mainWindow();
    if (windows.mainStart || windows.menuStart) {
        clock.watch(test::tickTimer(mainWindow), run.mainWindow);
        running.push_back(&run.mainWindow);
    }
    if (windows.trainingStart) {
        DirectPlayer::choose(mainWindow, names::mainWindow::trainingItem);
        clock.watch(test::tickTimer(program.trainingWindow()), run.trainingWindow);
        running.push_back(&run.trainingWindow);
    }

    QTimer plain;
    plain.setInterval(windows.menuStart ? 98 : 100);
    if (plainType) {
        plain.setTimerType(*plainType);
        clock.watch(plain, run.plain);
        running.push_back(&run.plain);
    }

    if (windows.menuStart) {
        run.mainWindow.startNs = clock.now();
        DirectPlayer::choose(mainWindow, names::mainWindow::startItem);
    }
    if (windows.mainStart) {
        run.mainWindow.startNs = clock.now();
        DirectPlayer::click(mainWindow, names::mainWindow::start);
    }
    if (windows.trainingStart) {
        run.trainingWindow.startNs = clock.now();
        DirectPlayer::click(program.trainingWindow(), names::trainingWindow::start);
    }
    if (plainType) {
        run.plain.startNs = clock.now();
        plain.start();
    }
    runUntil(running, ticks);
    return run;
}

// Every setting at one length of run. Beside each other, the timers are woken
// together and may look better (or worse) than each does on its own.
struct Figures
{
    Series mainWindow, trainingWindow, plain, mainAlone, trainingAlone, plainAlone, preciseAlone,
        menu98, plain98;

    void addRuns(std::size_t ticks, bool withMenuStart)
    {
        const Run together = runOnce(ticks, {true, true, false}, Qt::CoarseTimer);
        mainWindow.add(together.mainWindow, ticks, 100);
        trainingWindow.add(together.trainingWindow, ticks, 100);
        plain.add(together.plain, ticks, 100);
        mainAlone.add(runOnce(ticks, {true, false, false}, std::nullopt).mainWindow, ticks, 100);
        trainingAlone.add(runOnce(ticks, {false, true, false}, std::nullopt).trainingWindow, ticks,
                          100);
        plainAlone.add(runOnce(ticks, {}, Qt::CoarseTimer).plain, ticks, 100);
        preciseAlone.add(runOnce(ticks, {}, Qt::PreciseTimer).plain, ticks, 100);
        if (withMenuStart) {
            const Run menu = runOnce(ticks, {false, false, true}, Qt::CoarseTimer);
            menu98.add(menu.mainWindow, ticks, 98);
            plain98.add(menu.plain, ticks, 98);
        }
    }
};

void print(const char* name, int ticks, const Series& s)
{
    if (s.errors.empty()) {
        return;
    }
    std::printf("%s@%d median=%.3f worst=%.3f lost=%d period=%.3f runs=%zu\n", name, ticks,
                s.median(), s.worst(), s.lost, s.period, s.errors.size());
}

void print(int ticks, const Figures& f)
{
    print("main", ticks, f.mainWindow);
    print("training", ticks, f.trainingWindow);
    print("plain", ticks, f.plain);
    print("main-alone", ticks, f.mainAlone);
    print("training-alone", ticks, f.trainingAlone);
    print("plain-alone", ticks, f.plainAlone);
    print("precise", ticks, f.preciseAlone);
    print("menu98", ticks, f.menu98);
    print("plain98", ticks, f.plain98);
}

} // namespace

int ticksMode(int runs30, int runs600, bool busy)
{
    std::atomic<bool> spinning{busy};
    std::thread spinner([&spinning] {
        while (spinning.load(std::memory_order_relaxed)) {
        }
    });

    Figures at30;
    Figures at600;
    for (int i = 0; i < runs30; ++i) {
        at30.addRuns(30, true);
    }
    for (int i = 0; i < runs600; ++i) {
        at600.addRuns(600, false);
    }
    spinning = false;
    spinner.join();

    print(30, at30);
    print(600, at600);
    return 0;
}

} // namespace kadrelo::bench
