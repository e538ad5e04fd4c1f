// Where the platform offers no clock of its own, Qt's precise timer keeps the
// schedule.
#include "platform/tick/schedule.h"

namespace kadrelo::platform {

std::unique_ptr<Schedule> makeSchedule()
{
    return makePreciseSchedule();
}

} // namespace kadrelo::platform
