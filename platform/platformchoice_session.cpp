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

QByteArray noDisplayMessage(const EnvironmentReader& environment)
{
    // X11 or Wayland: say which display could not be opened.
    const QByteArray display = environment("DISPLAY");
    const QByteArray wayland = environment("WAYLAND_DISPLAY");
    if (display.isEmpty() && wayland.isEmpty()) {
        return "kadrelo: cannot open a display: neither DISPLAY nor WAYLAND_DISPLAY is set\n";
    }
    return "kadrelo: cannot open the display " + (display.isEmpty() ? wayland : display) + '\n';
}

} // namespace kadrelo::platform
