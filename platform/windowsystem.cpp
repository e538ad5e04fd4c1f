// The windowing system, as the toolkit's platform plugin names it.
#include "platform/windowsystem.h"

#include <QGuiApplication>
#include <QString>

namespace kadrelo::platform {

bool onWayland()
{
    // "wayland", or a variant such as "wayland-egl".
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

bool onX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

} // namespace kadrelo::platform
