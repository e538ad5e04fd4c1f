// The moment kadrelo_launch starts a program, on the system's monotonic clock
// (CLOCK_MONOTONIC on Linux, the performance counter on Windows), handed to the
// program in an environment variable. No Qt here: the launcher links nothing.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <optional>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <ctime>
#endif

namespace kadrelo::bench {

inline constexpr const char* launchedAtVariable = "KADRELO_LAUNCHED_AT_NS";

// The monotonic clock now, in nanoseconds; the same clock in every process.
[[nodiscard]] inline std::int64_t monotonicNs()
{
#ifdef _WIN32
    LARGE_INTEGER counter;
    LARGE_INTEGER perSecond;
    QueryPerformanceCounter(&counter);
    QueryPerformanceFrequency(&perSecond);
    // Whole seconds and the rest apart, so that nothing overflows.
    const std::int64_t seconds = counter.QuadPart / perSecond.QuadPart;
    const std::int64_t rest = counter.QuadPart % perSecond.QuadPart;
    return seconds * 1'000'000'000 + rest * 1'000'000'000 / perSecond.QuadPart;
#else
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
#endif
}

// The stamp kadrelo_launch left; none when the process was started otherwise.
[[nodiscard]] inline std::optional<std::int64_t> launchedAtNs()
{
    const char* stamp = std::getenv(launchedAtVariable);
    if (stamp == nullptr) {
        return std::nullopt;
    }
    return std::strtoll(stamp, nullptr, 10);
}

} // namespace kadrelo::bench
