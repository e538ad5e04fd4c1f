// Windows: a waitable timer keeps the schedule, armed for each due time in
// turn on the performance counter, high-resolution where the system grants it.
//
// Its wake-ups reach the event loop late by what the system's timer and the
// hop from the thread pool add: on Windows a fraction of a millisecond, under
// Wine, whose server rounds every wait up to a whole millisecond, about one.
// A tick that late is handled after a key pressed just after it was due. So
// the timer is armed that much early, the lead learnt from the latest
// wake-ups, and the rest is waited out on the counter: the tick comes within
// microseconds of its due time, never before it.
#include "platform/tick/schedule.h"

#include <QWinEventNotifier>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>

#include <mmsystem.h>

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace kadrelo::platform {

namespace {

std::int64_t counterNow()
{
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return counter.QuadPart;
}

std::int64_t counterFrequency()
{
    LARGE_INTEGER perSecond;
    QueryPerformanceFrequency(&perSecond);
    return perSecond.QuadPart;
}

class WaitableSchedule final : public Schedule
{
public:
    WaitableSchedule(HANDLE timer, bool highResolution)
        : timer_(timer), highResolution_(highResolution), frequency_(counterFrequency()),
          notifier_(timer)
    {
        notifier_.setEnabled(false);
        connect(&notifier_, &QWinEventNotifier::activated, this, &WaitableSchedule::woken);
        lead_ = fromMicroseconds(initialLeadUs);
    }

    ~WaitableSchedule() override
    {
        stop();
        CloseHandle(timer_);
    }

    WaitableSchedule(const WaitableSchedule&) = delete;
    WaitableSchedule& operator=(const WaitableSchedule&) = delete;

    void start(int interval) override
    {
        stop();
        intervalMs_ = interval;
        interval_ = fromMicroseconds(std::int64_t{interval} * 1000);
        started_ = counterNow();
        next_ = 1;
        // A plain waitable timer keeps only the system's timer resolution,
        // some 16 ms unless it is raised.
        if (!highResolution_ && !resolutionRaised_) {
            resolutionRaised_ = timeBeginPeriod(1) == TIMERR_NOERROR;
        }
        notifier_.setEnabled(true);
        rearm();
    }

    void stop() override
    {
        if (fallback_) {
            fallback_->stop();
        }
        running_ = false;
        notifier_.setEnabled(false);
        CancelWaitableTimer(timer_);
        if (resolutionRaised_) {
            timeEndPeriod(1);
            resolutionRaised_ = false;
        }
    }

private:
    static constexpr std::int64_t initialLeadUs = 2000;
    static constexpr std::int64_t leadMarginUs = 250;
    static constexpr std::int64_t longestLeadUs = 4000;
    static constexpr std::int64_t earlyWakeUpUs = 1000;
    static constexpr std::size_t remembered = 10;

    [[nodiscard]] std::int64_t fromMicroseconds(std::int64_t us) const
    {
        return us * frequency_ / 1'000'000;
    }

    [[nodiscard]] std::int64_t dueAt(std::int64_t n) const { return started_ + n * interval_; }

    void woken()
    {
        if (!running_) {
            return;
        }
        const std::int64_t now = counterNow();
        // Well before the time it was armed for: a wake-up left from before the
        // latest start. The timer is armed again, so that the next one comes
        // whatever this one was.
        if (now < armedFor_ - fromMicroseconds(earlyWakeUpUs)) {
            rearm();
            return;
        }
        learn(std::max<std::int64_t>(0, now - armedFor_));
        const std::int64_t due = dueAt(next_);
        while (counterNow() < due) {
            YieldProcessor();
        }
        // However late it came, this wake-up is one tick; the next one is the
        // first due time still ahead.
        next_ = std::max(next_ + 1, (counterNow() - started_) / interval_ + 1);
        rearm();
        emit this->due();
    }

    // A system that refuses the timer still gets the game its ticks, from Qt's
    // precise timer, counted from now.
    void rearm()
    {
        running_ = arm();
        if (running_) {
            return;
        }
        notifier_.setEnabled(false);
        if (!fallback_) {
            fallback_ = makePreciseSchedule();
            connect(fallback_.get(), &Schedule::due, this, &Schedule::due);
        }
        fallback_->start(intervalMs_);
    }

    // The lead: the worst lateness of the latest wake-ups, and a margin.
    void learn(std::int64_t late)
    {
        recent_[recorded_ % remembered] = late;
        ++recorded_;
        if (recorded_ < remembered) {
            return;
        }
        const std::int64_t worst = *std::max_element(recent_.begin(), recent_.end());
        lead_ = std::clamp(worst + fromMicroseconds(leadMarginUs), fromMicroseconds(leadMarginUs),
                           fromMicroseconds(longestLeadUs));
    }

    bool arm()
    {
        const std::int64_t now = counterNow();
        armedFor_ = std::max(now, dueAt(next_) - lead_);
        // A relative due time, negative in 100 ns units, so that a change of
        // the system's clock moves nothing; never zero, which would not wait.
        LARGE_INTEGER wait;
        wait.QuadPart = -std::max<std::int64_t>(1, (armedFor_ - now) * 10'000'000 / frequency_);
        return SetWaitableTimer(timer_, &wait, 0, nullptr, nullptr, FALSE) != FALSE;
    }

    HANDLE timer_;
    bool highResolution_;
    std::int64_t frequency_;
    QWinEventNotifier notifier_;
    bool running_ = false;
    bool resolutionRaised_ = false;
    int intervalMs_ = 0;
    std::int64_t interval_ = 0;
    std::int64_t started_ = 0;
    std::int64_t next_ = 1;
    std::int64_t armedFor_ = 0;
    std::int64_t lead_ = 0;
    std::array<std::int64_t, remembered> recent_{};
    std::size_t recorded_ = 0;
    std::unique_ptr<Schedule> fallback_;
};

} // namespace

std::unique_ptr<Schedule> makeSchedule()
{
    HANDLE timer = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION,
                                          TIMER_ALL_ACCESS);
    const bool highResolution = timer != nullptr;
    if (timer == nullptr) {
        // Refused where the system has no high-resolution timers.
        timer = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
    }
    if (timer == nullptr) {
        return makePreciseSchedule();
    }
    return std::make_unique<WaitableSchedule>(timer, highResolution);
}

} // namespace kadrelo::platform
