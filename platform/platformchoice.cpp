// The platform the program would ask the toolkit for, from the session it finds.
#include "platform/platformchoice.h"

#include <QtGlobal>

namespace kadrelo::platform {

namespace {

// XDG_CURRENT_DESKTOP is a colon-separated list, such as "ubuntu:GNOME",
// "GNOME-Classic:GNOME" or "KDE"; case varies between distributions.
bool desktopFramesThroughXwayland(const QByteArray& currentDesktop)
{
    const QByteArray names = currentDesktop.toLower();
    return names.contains("gnome") || names.contains("kde");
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
        !desktopFramesThroughXwayland(environment("XDG_CURRENT_DESKTOP"))) {
        return {};
    }
    return QByteArrayLiteral("xcb;wayland");
}

} // namespace kadrelo::platform
