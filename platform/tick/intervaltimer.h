// The windows' tick timer, driven by its Interval as the game expects.
#pragma once

#include <QObject>

class QSocketNotifier;

namespace kadrelo::ui {

// 0 raises no events; a non-zero interval raises timer() every interval
// milliseconds, the first one interval milliseconds after it was written.
// Writing a different non-zero interval restarts the wait; writing the interval
// it already has changes nothing. Writing 0 stops it at once: no event comes
// after that, even one already due.
//
// Events are due at start + n * interval, so they never drift. On Linux the
// kernel keeps that schedule (a timerfd) and wakes the event loop within
// microseconds; elsewhere a precise Qt timer does, to the millisecond. An event
// that comes so late that the next is due too still counts once, like any timer
// event.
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

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    void arm();
    void disarm();
    void kernelTimerExpired();

    int interval_ = 0;
    int qtTimerId_ = 0;
    int kernelTimer_ = -1;
    QSocketNotifier* kernelTimerNotifier_ = nullptr;
};

} // namespace kadrelo::ui
