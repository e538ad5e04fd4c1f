// The schedule of a precise Qt timer, which keeps its due times to the
// millisecond.
#include "platform/tick/schedule.h"

#include <QTimerEvent>

namespace kadrelo::platform {

namespace {

class PreciseSchedule final : public Schedule
{
public:
    void start(int interval) override { timerId_ = startTimer(interval, Qt::PreciseTimer); }

    void stop() override
    {
        if (timerId_ != 0) {
            killTimer(timerId_);
            timerId_ = 0;
        }
    }

protected:
    void timerEvent(QTimerEvent* event) override
    {
        if (event->timerId() == timerId_) {
            emit due();
        }
    }

private:
    int timerId_ = 0;
};

} // namespace

std::unique_ptr<Schedule> makePreciseSchedule()
{
    return std::make_unique<PreciseSchedule>();
}

} // namespace kadrelo::platform
