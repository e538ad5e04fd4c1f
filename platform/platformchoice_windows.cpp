// Windows has one platform, the toolkit's own. A Linux session's variables
// that reach the program (Wine passes them on) must not make it ask for X11 or
// Wayland, which it does not have.
#include "platform/platformchoice.h"

namespace kadrelo::platform {

void choosePlatform() {}

void forgetPlatformChoice() {}

QByteArray noDisplayMessage(const EnvironmentReader& /*environment*/)
{
    return "kadrelo: cannot start the user interface\n";
}

} // namespace kadrelo::platform
