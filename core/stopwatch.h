// The stopwatch both timing windows run: it counts timer events in tenths of a
// second and keeps the time label's caption as the only copy of the time text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kadrelo {

// The window's time label, as the stopwatch sees it: a caption it writes and
// reads back. The caption is UTF-8 text.
class TimeLabel
{
public:
    virtual ~TimeLabel() = default;
    virtual void setCaption(const std::string& caption) = 0;
    [[nodiscard]] virtual std::string caption() const = 0;
};

struct StopwatchState
{
    int tenths = 0;           // tenths counted in the current minute, 0 to 599 between events
    std::int32_t minutes = 0; // whole minutes counted
    std::optional<std::string> lastTime; // the label's caption when Stop was pressed
};

// Minutes, a fixed pair of zeros, two digits of seconds and one of tenths:
// timeText(0, 30) is "0:00:03:0", timeText(12, 305) is "12:00:30:5".
[[nodiscard]] std::string timeText(std::int32_t minutes, int tenths);

// One timer event: one more tenth, whole minutes carried, label rewritten.
void tick(StopwatchState& state, TimeLabel& label);

// Zero counts and an empty label; lastTime is kept, and the timer is not touched.
void reset(StopwatchState& state, TimeLabel& label);

// Copies the label's caption into lastTime as it reads at this moment.
void captureStop(StopwatchState& state, const TimeLabel& label);

// lastTime as it is shown or filed: no value reads as the empty text.
[[nodiscard]] std::string lastTimeText(const StopwatchState& state);

} // namespace kadrelo
