// Linked into a program to time its start-up: once the QApplication exists, it
// watches for the first paint of a window, then prints the time from the
// moment kadrelo_launch started the program and the peak memory by then, and
// ends the program. The same file goes into the game as main() starts it and into the
// minimal program, so that both are timed alike.
#include "launchstamp.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#ifdef _WIN32
#include <psapi.h>
#else
#include <sys/resource.h>
#endif

#include <cstdio>
#include <cstdlib>

namespace {

// The most memory the process has had resident so far, in KiB.
long peakResidentKb()
{
#ifdef _WIN32
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return static_cast<long>(counters.PeakWorkingSetSize / 1024);
#else
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
#endif
}

class FirstFrame final : public QObject
{
public:
    explicit FirstFrame(std::int64_t launched) : launched_(launched) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!seen_ && event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow()) {
            seen_ = true;
            const std::int64_t elapsed = kadrelo::bench::monotonicNs() - launched_;
            // Printed once the frame has been painted, the memory it took included.
            QTimer::singleShot(0, this, [elapsed] {
                std::printf("first_frame_ms=%.2f peak_rss_kb=%ld\n",
                            static_cast<double>(elapsed) / 1e6, peakResidentKb());
                std::fflush(stdout);
                // Not quit(): that asks the windows to close first.
                QCoreApplication::exit(0);
            });
        }
        return false;
    }

private:
    std::int64_t launched_;
    bool seen_ = false;
};

void watchFirstFrame()
{
    const auto launched = kadrelo::bench::launchedAtNs();
    if (!launched) {
        std::fputs("start it through kadrelo_launch to time the start-up\n", stderr);
        std::exit(2);
    }
    QCoreApplication::instance()->installEventFilter(new FirstFrame(*launched));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(watchFirstFrame)
