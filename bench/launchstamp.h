// The moment kadrelo_launch execs a program, on CLOCK_MONOTONIC, handed to the
// program in an environment variable. No Qt here: the launcher links nothing.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <optional>

namespace kadrelo::bench {

inline constexpr const char* launchedAtVariable = "KADRELO_LAUNCHED_AT_NS";

// CLOCK_MONOTONIC now, in nanoseconds.
[[nodiscard]] inline std::int64_t monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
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
