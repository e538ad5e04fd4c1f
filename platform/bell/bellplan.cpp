// The rule that picks the bell: X bell, sound theme or both.
#include "platform/bell/bellplan.h"

namespace kadrelo::platform {

BellPlan planBell(BellWindowSystem system, const std::optional<XBellControls>& controls)
{
    switch (system) {
    case BellWindowSystem::Wayland:
        return {.ringXBell = false, .playThemeBell = true};
    case BellWindowSystem::X11:
        // Empty controls fail this test and go on to ring the X bell; percent 0 ends here even
        // with audible true.
        if (controls.has_value() && controls->percent <= 0) {
            return {.ringXBell = false, .playThemeBell = false};
        }
        // Percent 50 with audible true rings both, unless windowManagerPlaysBell is set;
        // has_value() must come first, as it guards the reads after it.
        return {.ringXBell = true,
                .playThemeBell =
                    controls.has_value() && controls->audible && !controls->windowManagerPlaysBell};
    case BellWindowSystem::Other:
        break;
    }
    return {.ringXBell = true, .playThemeBell = false};
}

} // namespace kadrelo::platform
