// Linux: the kernel keeps the schedule in a timerfd and wakes the event loop
// within microseconds of each due time.
#include "platform/tick/schedule.h"

#include <QSocketNotifier>

#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace kadrelo::platform {

namespace {

class KernelSchedule final : public Schedule
{
public:
    explicit KernelSchedule(int timer) : timer_(timer), notifier_(timer, QSocketNotifier::Read)
    {
        connect(&notifier_, &QSocketNotifier::activated, this, &KernelSchedule::expired);
    }

    ~KernelSchedule() override
    {
        notifier_.setEnabled(false);
        ::close(timer_);
    }

    KernelSchedule(const KernelSchedule&) = delete;
    KernelSchedule& operator=(const KernelSchedule&) = delete;

    void start(int interval) override
    {
        itimerspec schedule{};
        schedule.it_interval.tv_sec = interval / 1000;
        schedule.it_interval.tv_nsec = static_cast<long>(interval % 1000) * 1000000L;
        schedule.it_value = schedule.it_interval;
        running_ = timerfd_settime(timer_, 0, &schedule, nullptr) == 0;
        if (!running_) {
            // A kernel that refuses the schedule still gets the game its ticks.
            if (!fallback_) {
                fallback_ = makePreciseSchedule();
                connect(fallback_.get(), &Schedule::due, this, &Schedule::due);
            }
            fallback_->start(interval);
        }
    }

    void stop() override
    {
        if (fallback_) {
            fallback_->stop();
        }
        running_ = false;
        const itimerspec stopped{};
        timerfd_settime(timer_, 0, &stopped, nullptr);
        // Drop an expiry that came before the stop but has not been handled yet.
        std::uint64_t expiries = 0;
        while (::read(timer_, &expiries, sizeof expiries) < 0 && errno == EINTR) {
        }
    }

private:
    void expired()
    {
        std::uint64_t expiries = 0;
        const ssize_t got = ::read(timer_, &expiries, sizeof expiries);
        if (got == static_cast<ssize_t>(sizeof expiries) && expiries > 0 && running_) {
            emit due();
        }
    }

    int timer_;
    QSocketNotifier notifier_;
    bool running_ = false;
    std::unique_ptr<Schedule> fallback_;
};

} // namespace

std::unique_ptr<Schedule> makeSchedule()
{
    const int timer = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (timer < 0) {
        return makePreciseSchedule();
    }
    return std::make_unique<KernelSchedule>(timer);
}

} // namespace kadrelo::platform
