// Counting, carrying and formatting of the stopwatch.
#include "core/stopwatch.h"

namespace kadrelo {

namespace {
constexpr int tenthsPerMinute = 600;
}

std::string timeText(std::int32_t minutes, int tenths)
{
    // The tenths go through the number pattern "00:00:0": digits fill the five
    // places from the right and empty places show 0. Below 600 tenths the top
    // two places are always zero.
    const int seconds = tenths / 10;
    std::string text = std::to_string(minutes);
    text += ":00:";
    text += static_cast<char>('0' + seconds / 10);
    text += static_cast<char>('0' + seconds % 10);
    text += ':';
    text += static_cast<char>('0' + tenths % 10);
    return text;
}

void tick(StopwatchState& state, TimeLabel& label)
{
    state.tenths += 1;
    if (state.tenths >= tenthsPerMinute) {
        state.minutes += 1;
        state.tenths = 0;
    }
    label.setCaption(timeText(state.minutes, state.tenths));
}

void reset(StopwatchState& state, TimeLabel& label)
{
    state.tenths = 0;
    state.minutes = 0;
    label.setCaption({});
}

void captureStop(StopwatchState& state, const TimeLabel& label)
{
    state.lastTime = label.caption();
}

std::string lastTimeText(const StopwatchState& state)
{
    return state.lastTime.value_or(std::string{});
}

} // namespace kadrelo
