// The platform the program would ask the toolkit for, from the session it finds.
#include "platformchoice.h"

#include <QtGlobal>

namespace kadrelo::platform {

namespace {

// XDG_CURRENT_DESKTOP is a colon-separated list, such as "ubuntu:GNOME" or
// "GNOME-Classic:GNOME"; case varies between distributions.
bool desktopIsGnome(const QByteArray& currentDesktop)
{
    return currentDesktop.toLower().contains("gnome");
}

} // namespace

QByteArray preferredPlatform(const EnvironmentReader& environment)
{
    // The toolkit, too, treats an empty QT_QPA_PLATFORM as unset.
    if (!environment("QT_QPA_PLATFORM").isEmpty()) {
        return {};
    }
    const bool wayland =
        !environment("WAYLAND_DISPLAY").isEmpty() || environment("XDG_SESSION_TYPE") == "wayland";
    if (!wayland || environment("DISPLAY").isEmpty() ||
        !desktopIsGnome(environment("XDG_CURRENT_DESKTOP"))) {
        return {};
    }
    return QByteArrayLiteral("xcb;wayland");
}

} // namespace kadrelo::platform
