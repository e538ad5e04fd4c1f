// The windows' tick timer, driven by its Interval as the game expects.
#pragma once

#include <QObject>

#include <memory>

namespace kadrelo::platform {

class Schedule;

// 0 raises no events; a non-zero interval raises timer() every interval
// milliseconds, the first one interval milliseconds after it was written.
// Writing a different non-zero interval restarts the wait; writing the interval
// it already has changes nothing. Writing 0 stops it at once: no event comes
// after that, even one already due.
//
// Events are due at start + n * interval, so they never drift. Which clock
// keeps that schedule is the platform's (schedule.h): on Linux the kernel's,
// which wakes the event loop within microseconds; on Windows a waitable timer
// armed a little early and waited out on the performance counter, as close.
// An event that comes so late that the next is due too still counts once,
// like any timer event.
class IntervalTimer final : public QObject
{
    Q_OBJECT
public:
    explicit IntervalTimer(QObject* parent);
    ~IntervalTimer() override;

    [[nodiscard]] int interval() const { return interval_; }
    void setInterval(int milliseconds);

signals:
    void timer();

private:
    int interval_ = 0;
    std::unique_ptr<Schedule> schedule_;
};

} // namespace kadrelo::platform
