// The stopwatch's counting, carrying, reset and capture, and the time text.
#include "core/stopwatch.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using kadrelo::StopwatchState;

// A time label that only remembers its caption.
class FakeLabel final : public kadrelo::TimeLabel
{
public:
    void setCaption(const std::string& caption) override { text = caption; }
    [[nodiscard]] std::string caption() const override { return text; }

    std::string text;
};

struct TimeTextCase
{
    std::int32_t minutes;
    int tenths;
    const char* expected;
};

void PrintTo(const TimeTextCase& c, std::ostream* out)
{
    *out << c.minutes << " minutes, " << c.tenths << " tenths";
}

class TimeTextTest : public testing::TestWithParam<TimeTextCase>
{
};

// Minutes, then "00", two digits of seconds and one of tenths.
TEST_P(TimeTextTest, formsMinutesZerosSecondsAndTenths)
{
    const TimeTextCase& c = GetParam();
    EXPECT_EQ(kadrelo::timeText(c.minutes, c.tenths), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TimeTextTest,
    testing::Values(TimeTextCase{0, 0, "0:00:00:0"}, TimeTextCase{0, 1, "0:00:00:1"},
                    TimeTextCase{0, 9, "0:00:00:9"}, TimeTextCase{0, 10, "0:00:01:0"},
                    TimeTextCase{0, 28, "0:00:02:8"}, TimeTextCase{0, 29, "0:00:02:9"},
                    TimeTextCase{0, 30, "0:00:03:0"}, TimeTextCase{0, 31, "0:00:03:1"},
                    TimeTextCase{0, 599, "0:00:59:9"}, TimeTextCase{1, 0, "1:00:00:0"},
                    TimeTextCase{12, 305, "12:00:30:5"},
                    TimeTextCase{2147483647, 599, "2147483647:00:59:9"}),
    [](const testing::TestParamInfo<TimeTextCase>& row) {
        return "minutes" + std::to_string(row.param.minutes) + "tenths" +
               std::to_string(row.param.tenths);
    });

StopwatchState ticked(int count, FakeLabel& label, StopwatchState state = {})
{
    for (int i = 0; i < count; ++i) {
        kadrelo::tick(state, label);
    }
    return state;
}

struct TickCase
{
    int ticks;
    const char* expected;
};

void PrintTo(const TickCase& c, std::ostream* out)
{
    *out << c.ticks << " ticks";
}

class TickTest : public testing::TestWithParam<TickCase>
{
};

// Every tick adds one tenth and rewrites the label from the new count.
TEST_P(TickTest, labelShowsTheCountAfterThatManyTicks)
{
    FakeLabel label;
    ticked(GetParam().ticks, label);
    EXPECT_EQ(label.text, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, TickTest,
                         testing::Values(TickCase{1, "0:00:00:1"}, TickCase{29, "0:00:02:9"},
                                         TickCase{30, "0:00:03:0"}, TickCase{31, "0:00:03:1"},
                                         TickCase{599, "0:00:59:9"}, TickCase{600, "1:00:00:0"},
                                         TickCase{601, "1:00:00:1"}, TickCase{630, "1:00:03:0"},
                                         TickCase{1200, "2:00:00:0"}),
                         [](const testing::TestParamInfo<TickCase>& row) {
                             return "ticks" + std::to_string(row.param.ticks);
                         });

// The 600th tick of a minute carries: never "0:00:60:0".
TEST(Stopwatch, sixHundredthTickCarriesIntoMinutes)
{
    FakeLabel label;
    const StopwatchState state = ticked(600, label);
    EXPECT_EQ(state.minutes, 1);
    EXPECT_EQ(state.tenths, 0);
}

// Reset zeroes the counts and empties the label but keeps the last stop.
TEST(Stopwatch, resetClearsCountsAndLabelButKeepsLastTime)
{
    FakeLabel label;
    StopwatchState state = ticked(645, label);
    kadrelo::captureStop(state, label);
    kadrelo::reset(state, label);
    EXPECT_EQ(state.tenths, 0);
    EXPECT_EQ(state.minutes, 0);
    EXPECT_EQ(label.text, "");
    EXPECT_EQ(state.lastTime, "1:00:04:5");
}

// After a reset the count starts again from one tenth.
TEST(Stopwatch, firstTickAfterResetShowsOneTenth)
{
    FakeLabel label;
    StopwatchState state = ticked(42, label);
    kadrelo::reset(state, label);
    kadrelo::tick(state, label);
    EXPECT_EQ(label.text, "0:00:00:1");
}

// lastTime is a copy of the caption at that moment, not a view of the label.
TEST(Stopwatch, captureStopCopiesTheCaptionOfThatMoment)
{
    FakeLabel label;
    StopwatchState state = ticked(30, label);
    kadrelo::captureStop(state, label);
    ticked(5, label, state);
    label.text = "changed";
    EXPECT_EQ(state.lastTime, "0:00:03:0");
}

// Before any capture lastTime has no value, and reads as the empty text.
TEST(Stopwatch, lastTimeWithoutValueReadsEmpty)
{
    const StopwatchState state;
    EXPECT_FALSE(state.lastTime.has_value());
    EXPECT_EQ(kadrelo::lastTimeText(state), "");
}

// A stop before any tick captures the empty label: a value, and empty.
TEST(Stopwatch, captureStopBeforeAnyTickStoresEmptyText)
{
    FakeLabel label;
    StopwatchState state;
    kadrelo::captureStop(state, label);
    EXPECT_EQ(state.lastTime, std::string{});
}

// Held counts resume: ticking again continues from where the count stood.
TEST(Stopwatch, countsResumeFromHeldValues)
{
    FakeLabel label;
    StopwatchState state = ticked(15, label);
    label.text.clear(); // the label is emptied when its window is unloaded
    ticked(1, label, state);
    EXPECT_EQ(label.text, "0:00:01:6");
}

} // namespace
