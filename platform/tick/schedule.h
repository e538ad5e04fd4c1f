// The clock behind the tick timer, one backend per platform, chosen by CMake:
// schedule_timerfd.cpp on Linux, schedule_windows.cpp on Windows,
// schedule_default.cpp (Qt's precise timer) elsewhere.
#pragma once

#include <QObject>

#include <memory>

namespace kadrelo::platform {

// Raises due() at start + n * interval milliseconds, n = 1, 2, ..., from
// start() until stop(); once stop() returns, no due() comes, even one the
// clock had already counted.
class Schedule : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void start(int interval) = 0;
    virtual void stop() = 0;

signals:
    void due();
};

// The platform's clock.
[[nodiscard]] std::unique_ptr<Schedule> makeSchedule();

// Qt's precise timer, to the millisecond: every platform has it.
[[nodiscard]] std::unique_ptr<Schedule> makePreciseSchedule();

} // namespace kadrelo::platform
