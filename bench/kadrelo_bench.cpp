// Kadrelo's benchmarks. Each mode prints one line of key=value figures;
// bench/run.sh runs them all and prints the table.
//   kadrelo_bench ticks RUNS30 RUNS600 [busy]  tick accuracy, offscreen
//   kadrelo_bench idle kadrelo|minimal SECONDS wake-ups while nothing runs, on a display
//   kadrelo_bench running training|main SECONDS [shm]
//                                              wake-ups and CPU time while a stopwatch runs, on
//                                              a display, of all threads and of each by name;
//                                              with shm, X11's shared memory kept
//   kadrelo_bench notice kadrelo|plain        peak memory the first notice adds, on a display
//   kadrelo_bench cycles COUNT                 resident memory over visits and games, offscreen
//   kadrelo_bench list GAMES                   CPU time of a game and of Clear list by list length,
//   offscreen
#include "driving.h"
#include "listcost.h"
#include "minimal_window.h"
#include "platform/platformchoice.h"
#include "procstats.h"
#include "tests/support/visitcycle.h"
#include "tickaccuracy.h"
#include "ui/about.h"
#include "ui/bootstrap.h"
#include "ui/controlnames.h"
#include "ui/controls.h"
#include "ui/noticebox.h"
#include "ui/program.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string_view>
#include <vector>

namespace {

using kadrelo::bench::SilentDesktop;

// The program as main() starts it, or the minimal Qt program in its place.
class Subject
{
public:
    explicit Subject(bool minimal)
    {
        if (minimal) {
            minimal_.reset(kadrelo::bench::makeMinimalWindow());
            minimal_->show();
        } else {
            program_ = std::make_unique<kadrelo::ui::Program>(desktop_);
            program_->start();
        }
    }

    [[nodiscard]] kadrelo::ui::Program& program() const { return *program_; }

    [[nodiscard]] QWidget* window() const
    {
        return minimal_ != nullptr ? minimal_.get() : program_->mainWindow().window();
    }

private:
    SilentDesktop desktop_;
    std::unique_ptr<kadrelo::ui::Program> program_;
    std::unique_ptr<QWidget> minimal_;
};

// Context switches over some seconds with nothing running, after two to settle.
int idleMode(bool minimal, int seconds)
{
    const Subject subject(minimal);
    long before = 0;
    QTimer::singleShot(2000, [&before] { before = kadrelo::bench::contextSwitches(); });
    QTimer::singleShot(2000 + seconds * 1000, [&before, seconds] {
        // One of the switches is this timer's own wake-up.
        const long woken = kadrelo::bench::contextSwitches() - before - 1;
        std::printf("wakeups_per_s=%.2f\n", static_cast<double>(woken) / seconds);
        QCoreApplication::quit();
    });
    return QApplication::exec();
}

// Wake-ups (voluntary context switches) while a stopwatch runs: the training
// window's, whose time is in view, or the main window's, whose time is not.
// Counted over some seconds, after two to settle, for the main thread and for
// all threads, with the CPU time; and the display server's wake-ups, where
// KADRELO_BENCH_SERVER_PID names it.
int runningMode(bool training, int seconds)
{
    const Subject subject(false);
    kadrelo::ui::Program& program = subject.program();
    kadrelo::bench::DirectPlayer player;
    QTimer::singleShot(500, [&] {
        const bool started =
            training
                ? player.click(program.mainWindow(), kadrelo::names::mainWindow::training) &&
                      player.click(program.trainingWindow(), kadrelo::names::trainingWindow::start)
                : player.click(program.mainWindow(), kadrelo::names::mainWindow::start);
        if (!started) {
            std::fputs("kadrelo_bench: no Start to press\n", stderr);
            QCoreApplication::exit(1);
        }
    });
    constexpr auto voluntary = kadrelo::bench::Switches::voluntary;
    const long server = qEnvironmentVariableIntValue("KADRELO_BENCH_SERVER_PID");
    long mainBefore = 0;
    long allBefore = 0;
    long serverBefore = 0;
    double cpuBefore = 0;
    std::vector<kadrelo::bench::ThreadSwitches> threadsBefore;
    QTimer::singleShot(2500, [&] {
        mainBefore = kadrelo::bench::mainThreadContextSwitches(voluntary);
        allBefore = kadrelo::bench::contextSwitches(voluntary);
        threadsBefore = kadrelo::bench::threadsContextSwitches(voluntary);
        serverBefore = server > 0 ? kadrelo::bench::processWakeUps(server) : 0;
        cpuBefore = kadrelo::bench::cpuMs();
    });
    QTimer::singleShot(2500 + seconds * 1000, [&] {
        // One of the switches is this timer's own wake-up.
        const long main = kadrelo::bench::mainThreadContextSwitches(voluntary) - mainBefore - 1;
        const long all = kadrelo::bench::contextSwitches(voluntary) - allBefore - 1;
        const double cpu = kadrelo::bench::cpuMs() - cpuBefore;
        const double serverPerSecond =
            server > 0
                ? static_cast<double>(kadrelo::bench::processWakeUps(server) - serverBefore) /
                      seconds
                : -1.0;
        std::printf("main_per_s=%.2f all_per_s=%.2f cpu_ms_per_s=%.2f server_per_s=%.2f",
                    static_cast<double>(main) / seconds, static_cast<double>(all) / seconds,
                    cpu / seconds, serverPerSecond);
        // Each thread's share, by name, in the order the threads were started
        // (the main thread's count holds this timer's wake-up).
        const char* separator = " threads=";
        for (const kadrelo::bench::ThreadSwitches& thread :
             kadrelo::bench::threadsContextSwitches(voluntary)) {
            const auto before = std::find_if(
                threadsBefore.begin(), threadsBefore.end(),
                [&thread](const kadrelo::bench::ThreadSwitches& t) { return t.id == thread.id; });
            const long woken =
                thread.switches - (before != threadsBefore.end() ? before->switches : 0);
            std::printf("%s%s:%.1f", separator, thread.name.constData(),
                        static_cast<double>(woken) / seconds);
            separator = ",";
        }
        std::printf("\n");
        // Not quit(): that asks the windows to close first, and the training
        // window takes a close as End training instead.
        QCoreApplication::exit(0);
    });
    return QApplication::exec();
}

// The peak memory that the first notice adds to the running program: the
// game's notice box, or a plain message box with the same texts in its place.
int noticeMode(bool plain)
{
    const Subject subject(false);
    QTimer::singleShot(500, [plain] {
        const long before = kadrelo::bench::peakResidentKb();
        // Dismissed once it has been shown and drawn.
        QTimer::singleShot(500, [] {
            if (QWidget* box = QApplication::activeModalWidget()) {
                box->close();
            }
        });
        const kadrelo::Notice notice = kadrelo::ui::aboutNotice();
        if (plain) {
            QMessageBox::critical(nullptr, kadrelo::ui::text(notice.title),
                                  kadrelo::ui::text(notice.prompt));
        } else {
            kadrelo::ui::showNotice(notice);
        }
        std::printf("notice_added_kb=%ld\n", kadrelo::bench::peakResidentKb() - before);
        QCoreApplication::exit(0);
    });
    return QApplication::exec();
}

// Visits to the training and instructions windows and whole games, the round
// the leak test plays; prints the resident memory as the count goes up.
int cyclesMode(int cycles)
{
    SilentDesktop desktop;
    kadrelo::ui::Program program(desktop);
    program.start();
    kadrelo::bench::DirectPlayer player;
    for (int n = 1; n <= cycles; ++n) {
        if (!kadrelo::playthrough::visitAndGame(program, player, 30)) {
            std::fputs("kadrelo_bench: a control of the round is missing\n", stderr);
            return 1;
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        if (n == 10 || n == 100 || n % 1000 == 0) {
            std::printf("cycles=%d rss_kb=%ld\n", n, kadrelo::bench::residentKb());
        }
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    // The platform as the game asks for it, unless X11's shared memory is what
    // is being measured.
    const bool keepSharedMemory = argc > 4 && std::string_view(argv[4]) == "shm";
    if (!keepSharedMemory) {
        kadrelo::platform::choosePlatform();
    }
    QApplication application(argc, argv);
    kadrelo::platform::forgetPlatformChoice();
    const QStringList args = QCoreApplication::arguments();
    const QString mode = args.value(1);
    const bool minimal = args.value(2) == QLatin1String("minimal");
    if (!minimal) {
        kadrelo::ui::bootstrapApplication();
    }

    if (mode == QLatin1String("ticks")) {
        return kadrelo::bench::ticksMode(args.value(2, QStringLiteral("10")).toInt(),
                                         args.value(3, QStringLiteral("2")).toInt(),
                                         args.value(4) == QLatin1String("busy"));
    }
    if (mode == QLatin1String("running")) {
        return runningMode(args.value(2) == QLatin1String("training"),
                           args.value(3, QStringLiteral("10")).toInt());
    }
    if (mode == QLatin1String("cycles")) {
        return cyclesMode(args.value(2, QStringLiteral("10000")).toInt());
    }
    if (mode == QLatin1String("list")) {
        return kadrelo::bench::listMode(args.value(2, QStringLiteral("20")).toInt());
    }
    if (mode == QLatin1String("notice")) {
        return noticeMode(args.value(2) == QLatin1String("plain"));
    }
    if (mode == QLatin1String("idle")) {
        return idleMode(minimal, args.value(3, QStringLiteral("10")).toInt());
    }
    std::fputs("usage: kadrelo_bench ticks|idle|running|notice|cycles|list ...\n", stderr);
    return 2;
}
