// Kadrelo's benchmarks. Each mode prints one line of key=value figures;
// bench/run.sh runs them all and prints the table.
//   kadrelo_bench ticks RUNS30 RUNS600 [busy]  tick accuracy, offscreen
//   kadrelo_bench startup kadrelo|minimal      first frame and peak memory, on a display
//   kadrelo_bench idle kadrelo|minimal SECONDS wake-ups while nothing runs, on a display
//   kadrelo_bench cycles COUNT                 resident memory over visits and games, offscreen
#include "minimal_window.h"

#include "desktop.h"
#include "program.h"
#include "widgetlayer.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <QWidget>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace {

using kadrelo::ui::Form;

// Notices and beeps go nowhere: the bench never waits for a player.
class SilentDesktop final : public kadrelo::ui::Desktop
{
public:
    void show(const kadrelo::Notice& /*notice*/) override {}
    void beep() override {}
    void quit() override { QCoreApplication::quit(); }
};

// Wall-clock times of every event of one timer, from the moment it was started.
struct TickLog
{
    qint64 startNs = 0;
    std::vector<qint64> tickNs;
};

void watch(QElapsedTimer& clock, kadrelo::ui::IntervalTimer* timer, TickLog& log)
{
    QObject::connect(timer, &kadrelo::ui::IntervalTimer::timer, timer,
                     [&clock, &log] { log.tickNs.push_back(clock.nsecsElapsed()); });
}

template <class T> T* find(const Form& form, const char* name)
{
    return form.window()->findChild<T*>(QString::fromLatin1(name));
}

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
        double worst = 0;
        for (double e : errors) {
            worst = std::abs(e) > std::abs(worst) ? e : worst;
        }
        return worst;
    }
};

// One run: the main window's Start button, the training window's Start (both
// 100 ms, both running at once, the main window hidden by the Training menu
// item), and a plain QTimer at its default timer type beside them; or, with
// menuStart, the main window's 98 ms menu Start beside a plain QTimer at 98 ms.
struct Run
{
    TickLog form1;
    TickLog form3;
    TickLog plain;
};

Run runOnce(std::size_t ticks, bool menuStart)
{
    SilentDesktop desktop;
    kadrelo::ui::Program program(desktop);
    program.start();
    QCoreApplication::processEvents();

    QElapsedTimer clock;
    clock.start();
    Run run;
    const Form& form1 = program.form1();
    const int interval = menuStart ? 98 : 100;
    watch(clock, find<kadrelo::ui::IntervalTimer>(form1, "Timer1"), run.form1);

    QTimer plain;
    plain.setInterval(interval);
    QObject::connect(&plain, &QTimer::timeout, &plain,
                     [&] { run.plain.tickNs.push_back(clock.nsecsElapsed()); });

    if (menuStart) {
        run.form1.startNs = clock.nsecsElapsed();
        find<QAction>(form1, "start")->trigger();
    } else {
        find<QAction>(form1, "practice")->trigger();
        const Form& form3 = program.form3();
        watch(clock, find<kadrelo::ui::IntervalTimer>(form3, "Timer1"), run.form3);
        run.form1.startNs = clock.nsecsElapsed();
        find<QAbstractButton>(form1, "Command1")->click();
        run.form3.startNs = clock.nsecsElapsed();
        find<QAbstractButton>(form3, "Command1")->click();
    }
    run.plain.startNs = clock.nsecsElapsed();
    plain.start();

    while (run.form1.tickNs.size() < ticks || run.plain.tickNs.size() < ticks ||
           (!menuStart && run.form3.tickNs.size() < ticks)) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return run;
}

// A precise QTimer on its own: in a run with the windows' timers it would be
// woken with them and look better than it is.
TickLog preciseAlone(std::size_t ticks)
{
    QElapsedTimer clock;
    clock.start();
    TickLog log;
    QTimer precise;
    precise.setTimerType(Qt::PreciseTimer);
    precise.setInterval(100);
    QObject::connect(&precise, &QTimer::timeout, &precise,
                     [&] { log.tickNs.push_back(clock.nsecsElapsed()); });
    log.startNs = clock.nsecsElapsed();
    precise.start();
    while (log.tickNs.size() < ticks) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return log;
}

int ticksMode(int runs30, int runs600, bool busy)
{
    std::atomic<bool> spinning{busy};
    std::thread spinner([&spinning] {
        while (spinning.load(std::memory_order_relaxed)) {
        }
    });

    Series f1at30, f3at30, plainAt30, preciseAt30, f1at600, f3at600, plainAt600, preciseAt600,
        menu98, plain98;
    for (int i = 0; i < runs30; ++i) {
        const Run run = runOnce(30, false);
        f1at30.add(run.form1, 30, 100);
        f3at30.add(run.form3, 30, 100);
        plainAt30.add(run.plain, 30, 100);
        preciseAt30.add(preciseAlone(30), 30, 100);
        const Run menuRun = runOnce(30, true);
        menu98.add(menuRun.form1, 30, 98);
        plain98.add(menuRun.plain, 30, 98);
    }
    for (int i = 0; i < runs600; ++i) {
        const Run run = runOnce(600, false);
        f1at600.add(run.form1, 600, 100);
        f3at600.add(run.form3, 600, 100);
        plainAt600.add(run.plain, 600, 100);
        preciseAt600.add(preciseAlone(600), 600, 100);
    }
    spinning = false;
    spinner.join();

    const auto print = [](const char* name, const Series& s) {
        std::printf("%s median=%.3f worst=%.3f lost=%d period=%.3f runs=%zu\n", name, s.median(),
                    s.worst(), s.lost, s.period, s.errors.size());
    };
    print("form1@30", f1at30);
    print("form3@30", f3at30);
    print("plain@30", plainAt30);
    print("precise@30", preciseAt30);
    print("menu98@30", menu98);
    print("plain98@30", plain98);
    print("form1@600", f1at600);
    print("form3@600", f3at600);
    print("plain@600", plainAt600);
    print("precise@600", preciseAt600);
    return 0;
}

// Seconds since boot at which this process was started, from /proc.
double processStartSeconds()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly)) {
        return 0;
    }
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    // Field 22 of the whole line, the start time in clock ticks.
    return fields.value(19).toDouble() / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double uptimeSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

long peakResidentKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Calls back once the window has painted its first frame.
class FirstFrame final : public QObject
{
public:
    FirstFrame(QWidget* window, std::function<void()> done) : done_(std::move(done))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && done_) {
            QTimer::singleShot(0, this, std::exchange(done_, nullptr));
            watched->removeEventFilter(this);
        }
        return false;
    }

private:
    std::function<void()> done_;
};

// Context switches of every thread of this process, voluntary or not: each is
// a wake-up or a preemption.
long contextSwitches()
{
    long total = 0;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile status(tasks.filePath(task) + QStringLiteral("/status"));
        if (!status.open(QIODevice::ReadOnly)) {
            continue;
        }
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("voluntary_ctxt_switches") ||
                line.startsWith("nonvoluntary_ctxt_switches")) {
                // cppcheck-suppress useStlAlgorithm
                total += line.mid(line.indexOf(':') + 1).trimmed().toLong();
            }
        }
    }
    return total;
}

long residentKb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) {
        return 0;
    }
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.value(1).toLong() * sysconf(_SC_PAGESIZE) / 1024;
}

// Visits to the training and instructions windows and whole games, as the
// leak test plays them; prints the resident memory as the count goes up.
int cyclesMode(int cycles)
{
    SilentDesktop desktop;
    kadrelo::ui::Program program(desktop);
    program.start();
    const auto click = [](const Form& form, const char* name) {
        find<QAbstractButton>(form, name)->click();
    };
    const auto ticks = [](const Form& form, int n) {
        auto* timer = find<kadrelo::ui::IntervalTimer>(form, "Timer1");
        for (int i = 0; i < n; ++i) {
            Q_EMIT timer->timer();
        }
    };
    for (int n = 1; n <= cycles; ++n) {
        click(program.form1(), "Command5");
        click(program.form3(), "Command1");
        ticks(program.form3(), 30);
        click(program.form3(), "Command2");
        click(program.form3(), "Command3");
        click(program.form3(), "Command4");
        find<QAction>(program.form1(), "use")->trigger();
        click(program.form2(), "Command1");
        click(program.form1(), "Command1");
        ticks(program.form1(), 30);
        click(program.form1(), "Command2");
        click(program.form1(), "Command3");
        click(program.form1(), "Command4");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        if (n == 10 || n == 100 || n % 1000 == 0) {
            std::printf("cycles=%d rss_kb=%ld\n", n, residentKb());
        }
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    const double started = processStartSeconds();
    QApplication application(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const QString mode = args.value(1);

    if (mode == QLatin1String("ticks")) {
        return ticksMode(args.value(2, QStringLiteral("10")).toInt(),
                         args.value(3, QStringLiteral("2")).toInt(),
                         args.value(4) == QLatin1String("busy"));
    }

    if (mode == QLatin1String("cycles")) {
        return cyclesMode(args.value(2, QStringLiteral("10000")).toInt());
    }

    const bool minimal = args.value(2) == QLatin1String("minimal");
    SilentDesktop desktop;
    std::unique_ptr<kadrelo::ui::Program> program;
    std::unique_ptr<QWidget> minimalWindow;
    QWidget* window = nullptr;
    if (minimal) {
        minimalWindow.reset(kadrelo::bench::makeMinimalWindow());
        window = minimalWindow.get();
        window->show();
    } else {
        // As main() starts the game.
        program = std::make_unique<kadrelo::ui::Program>(desktop);
        program->start();
        window = program->form1().window();
    }

    if (mode == QLatin1String("startup")) {
        FirstFrame watcher(window, [started] {
            std::printf("first_frame_ms=%.1f peak_rss_kb=%ld\n",
                        (uptimeSeconds() - started) * 1000.0, peakResidentKb());
            QCoreApplication::quit();
        });
        return QApplication::exec();
    }
    if (mode == QLatin1String("idle")) {
        const int seconds = args.value(3, QStringLiteral("10")).toInt();
        long before = 0;
        QTimer::singleShot(2000, [&before] { before = contextSwitches(); });
        QTimer::singleShot(2000 + seconds * 1000, [&before, seconds] {
            // One of the switches is this timer's own wake-up.
            const long woken = contextSwitches() - before - 1;
            std::printf("wakeups_per_s=%.2f\n", static_cast<double>(woken) / seconds);
            QCoreApplication::quit();
        });
        return QApplication::exec();
    }
    std::fputs("usage: kadrelo_bench ticks|startup|idle ...\n", stderr);
    return 2;
}
