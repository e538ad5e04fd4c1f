// What Linux tells a process about itself, from /proc/self and getrusage.
#pragma once

#include <QByteArray>

#include <vector>

namespace kadrelo::bench {

// The most memory this process has had resident so far.
[[nodiscard]] long peakResidentKb();

// The memory resident now.
[[nodiscard]] long residentKb();

// A thread's voluntary switches are its wake-ups (it slept, something woke
// it); the others are preemptions.
enum class Switches { all, voluntary };

// Context switches of every thread of this process, all of them or the
// voluntary ones.
[[nodiscard]] long contextSwitches(Switches kind = Switches::all);

// The same for the main thread alone, the one that runs the event loop.
[[nodiscard]] long mainThreadContextSwitches(Switches kind = Switches::all);

// One thread of this process: its id, its name (as the kernel keeps it, cut
// to 15 bytes) and its switches of the kind asked for.
struct ThreadSwitches
{
    long id = 0;
    QByteArray name;
    long switches = 0;
};

// Every thread of this process, in the order they were started.
[[nodiscard]] std::vector<ThreadSwitches> threadsContextSwitches(Switches kind);

// The voluntary switches of every thread of another process, such as the
// display server; 0 where it cannot be read.
[[nodiscard]] long processWakeUps(long pid);

// User and system CPU time of this process so far, in milliseconds.
[[nodiscard]] double cpuMs();

} // namespace kadrelo::bench
