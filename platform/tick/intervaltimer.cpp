// The tick timer: a timerfd on Linux, a precise Qt timer elsewhere.
#include "intervaltimer.h"

#include <QSocketNotifier>
#include <QTimerEvent>

#ifdef Q_OS_LINUX
#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#endif

namespace kadrelo::ui {

IntervalTimer::IntervalTimer(QObject* parent) : QObject(parent)
{
#ifdef Q_OS_LINUX
    kernelTimer_ = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (kernelTimer_ >= 0) {
        kernelTimerNotifier_ = new QSocketNotifier(kernelTimer_, QSocketNotifier::Read, this);
        connect(kernelTimerNotifier_, &QSocketNotifier::activated, this,
                &IntervalTimer::kernelTimerExpired);
    }
#endif
}

IntervalTimer::~IntervalTimer()
{
#ifdef Q_OS_LINUX
    if (kernelTimer_ >= 0) {
        delete kernelTimerNotifier_;
        ::close(kernelTimer_);
    }
#endif
}

void IntervalTimer::setInterval(int milliseconds)
{
    if (milliseconds == interval_) {
        return;
    }
    disarm();
    interval_ = milliseconds;
    if (interval_ > 0) {
        arm();
    }
}

void IntervalTimer::arm()
{
#ifdef Q_OS_LINUX
    if (kernelTimer_ >= 0) {
        itimerspec schedule{};
        schedule.it_interval.tv_sec = interval_ / 1000;
        schedule.it_interval.tv_nsec = static_cast<long>(interval_ % 1000) * 1000000L;
        schedule.it_value = schedule.it_interval;
        if (timerfd_settime(kernelTimer_, 0, &schedule, nullptr) == 0) {
            return;
        }
    }
#endif
    qtTimerId_ = startTimer(interval_, Qt::PreciseTimer);
}

void IntervalTimer::disarm()
{
    if (qtTimerId_ != 0) {
        killTimer(qtTimerId_);
        qtTimerId_ = 0;
    }
#ifdef Q_OS_LINUX
    if (kernelTimer_ >= 0) {
        const itimerspec stopped{};
        timerfd_settime(kernelTimer_, 0, &stopped, nullptr);
        // Drop an expiry that came before the stop but has not been handled yet.
        std::uint64_t expiries = 0;
        while (::read(kernelTimer_, &expiries, sizeof expiries) < 0 && errno == EINTR) {
        }
    }
#endif
}

void IntervalTimer::kernelTimerExpired()
{
#ifdef Q_OS_LINUX
    std::uint64_t expiries = 0;
    const ssize_t got = ::read(kernelTimer_, &expiries, sizeof expiries);
    if (got == static_cast<ssize_t>(sizeof expiries) && expiries > 0 && interval_ > 0) {
        emit timer();
    }
#endif
}

void IntervalTimer::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == qtTimerId_) {
        emit timer();
    }
}

} // namespace kadrelo::ui
