// The platform asked for on a Linux desktop, from the session's variables.
#include "platform/platformchoice.h"

#include <QtGlobal>

namespace kadrelo::platform {

namespace {

// Set by this program for itself, not by the player.
bool sharedMemoryDeclined = false;

} // namespace

void choosePlatform()
{
    const QByteArray platform = preferredPlatform([](const char* name) { return qgetenv(name); });
    if (!platform.isEmpty()) {
        qputenv("QT_QPA_PLATFORM", platform);
    }
    // On X11 the toolkit hands every repainted picture to the server in shared
    // memory, then waits for the server to say it is done with it before the
    // next: a round trip, and a wake-up of the program and of the server, on
    // each tick while the training window shows the time. Its small pictures
    // cost less sent over the connection. Only X11 reads the variable; one the
    // player set stays as it is.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) {
        qputenv("QT_XCB_NO_MITSHM", "1");
        sharedMemoryDeclined = true;
    }
    // Natively on Wayland each repaint costs the toolkit's event threads
    // their wake-ups whatever the environment says. One setting
    // (QT_WAYLAND_FRAME_CALLBACK_TIMEOUT=0) would save the main thread one a
    // tick, but it also keeps the toolkit from learning that the compositor
    // stopped drawing a window, which is how a minimised training window
    // comes back (inreach.cpp); so it is left as it is.
}

void forgetPlatformChoice()
{
    if (sharedMemoryDeclined) {
        qunsetenv("QT_XCB_NO_MITSHM");
        sharedMemoryDeclined = false;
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
