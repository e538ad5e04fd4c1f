// What Linux tells a process about itself, from /proc/self and getrusage.
#pragma once

namespace kadrelo::bench {

// The most memory this process has had resident so far.
[[nodiscard]] long peakResidentKb();

// The memory resident now.
[[nodiscard]] long residentKb();

// Context switches of every thread of this process, voluntary or not: each is
// a wake-up or a preemption.
[[nodiscard]] long contextSwitches();

// The same for the main thread alone, the one that runs the event loop.
[[nodiscard]] long mainThreadContextSwitches();

} // namespace kadrelo::bench
