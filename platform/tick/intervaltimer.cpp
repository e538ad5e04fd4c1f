// The tick timer's Interval, on the platform's schedule.
#include "platform/tick/intervaltimer.h"

#include "platform/tick/schedule.h"

namespace kadrelo::platform {

// Relays the platform schedule's due signal as timer(), restarting that schedule whenever the
// interval changes.
IntervalTimer::IntervalTimer(QObject* parent) : QObject(parent), schedule_(makeSchedule())
{
    connect(schedule_.get(), &Schedule::due, this, &IntervalTimer::timer);
}

// Defined here because deleting the schedule needs its complete type, which the header only
// forward-declares.
IntervalTimer::~IntervalTimer() = default;

void IntervalTimer::setInterval(int milliseconds)
{
    if (milliseconds == interval_) {
        return;
    }
    // Stopped first, since a precise schedule's start() overwrites its timer id and would leave
    // the old timer running.
    schedule_->stop();
    interval_ = milliseconds;
    if (interval_ > 0) {
        schedule_->start(interval_);
    }
}

} // namespace kadrelo::platform
