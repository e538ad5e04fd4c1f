// The platform asked for on a Linux desktop, from the session's variables.
#include "platform/platformchoice.h"

#include <QtGlobal>

namespace kadrelo::platform {

void choosePlatform()
{
    const QByteArray platform = preferredPlatform([](const char* name) { return qgetenv(name); });
    if (!platform.isEmpty()) {
        qputenv("QT_QPA_PLATFORM", platform);
    }
}

} // namespace kadrelo::platform
