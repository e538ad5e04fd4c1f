// /proc/self and getrusage.
#include "procstats.h"

#include <QDir>
#include <QFile>

#include <algorithm>

#include <sys/resource.h>
#include <unistd.h>

namespace kadrelo::bench {

long peakResidentKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in KiB already, so nothing is converted. It is a high-water mark that
    // never falls: the difference of two readings shows only growth beyond the earlier peak.
    return usage.ru_maxrss;
}

long residentKb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) {
        return 0;
    }
    const QList<QByteArray> fields = statm.readAll().split(' ');
    // The second field of statm is the resident size in pages: 5000 pages of 4096 bytes give 20000
    // KiB. A missing field reads as 0.
    return fields.value(1).toLong() * sysconf(_SC_PAGESIZE) / 1024;
}

namespace {

// Switches of one thread, from its status file.
long threadContextSwitches(const QString& statusPath, Switches kind)
{
    QFile status(statusPath);
    if (!status.open(QIODevice::ReadOnly)) {
        // A thread may end between the listing of the task directory and this open; it then counts
        // as 0.
        return 0;
    }
    long total = 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        // Matching at the start of the line keeps the nonvoluntary line out of the first test.
        // With 120 voluntary and 7 nonvoluntary switches, the kind all gives 127 and voluntary
        // gives 120.
        if (line.startsWith("voluntary_ctxt_switches") ||
            (kind == Switches::all && line.startsWith("nonvoluntary_ctxt_switches"))) {
            // cppcheck-suppress useStlAlgorithm
            total += line.mid(line.indexOf(':') + 1).trimmed().toLong();
        }
    }
    return total;
}

} // namespace

namespace {

// Sums over the threads alive now; the switches of a thread that has ended drop out of later
// totals.
long switchesOfTasks(const QString& process, Switches kind)
{
    long total = 0;
    const QDir tasks(process + QStringLiteral("/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // cppcheck-suppress useStlAlgorithm
        total += threadContextSwitches(tasks.filePath(task) + QStringLiteral("/status"), kind);
    }
    return total;
}

} // namespace

std::vector<ThreadSwitches> threadsContextSwitches(Switches kind)
{
    std::vector<ThreadSwitches> threads;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    // The listing comes sorted as text, 10000 before 9999, hence the numeric sort below.
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task) + QStringLiteral("/comm"));
        const QByteArray name = comm.open(QIODevice::ReadOnly) ? comm.readAll().trimmed() : "?";
        threads.push_back(
            {task.toLong(), name,
             threadContextSwitches(tasks.filePath(task) + QStringLiteral("/status"), kind)});
    }
    // Thread ids grow as threads are started.
    std::sort(threads.begin(), threads.end(),
              [](const ThreadSwitches& a, const ThreadSwitches& b) { return a.id < b.id; });
    return threads;
}

long contextSwitches(Switches kind)
{
    return switchesOfTasks(QStringLiteral("/proc/self"), kind);
}

long processWakeUps(long pid)
{
    return switchesOfTasks(QStringLiteral("/proc/%1").arg(pid), Switches::voluntary);
}

double cpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& time) {
        // 1 s and 250000 µs make 1000 + 250 = 1250 ms.
        return static_cast<double>(time.tv_sec) * 1e3 + static_cast<double>(time.tv_usec) / 1e3;
    };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

long mainThreadContextSwitches(Switches kind)
{
    // On Linux the main thread's id equals the process id, so getpid() names its task directory.
    return threadContextSwitches(QStringLiteral("/proc/self/task/%1/status").arg(getpid()), kind);
}

} // namespace kadrelo::bench
