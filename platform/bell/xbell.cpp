// XKB's AudibleBell control, the core bell volume and the window manager,
// asked of the X server at each beep: a desktop's bell handler may start, or
// change them, at any time.
#include "platform/bell/xbell.h"

#include <QByteArray>
#include <QGuiApplication>

#include <cstddef>
#include <cstring>

// Xlib's macros (None, Bool, Status, ...) clash with Qt's names: after Qt.
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace kadrelo::platform {

#if QT_CONFIG(xcb)
namespace {

// The window manager's name, as it gives it on its _NET_SUPPORTING_WM_CHECK
// window; empty where none says.
QByteArray windowManagerName(Display* display)
{
    const auto property = [display](Window window, const char* name, Atom type) {
        Atom actualType = 0;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        QByteArray value;
        if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 256, False,
                               type, &actualType, &format, &count, &after, &data) == Success &&
            data != nullptr && actualType == type) {
            // Xlib hands 32-bit items over as longs.
            const std::size_t item =
                format == 32 ? sizeof(long) : static_cast<std::size_t>(format) / 8;
            value = QByteArray(reinterpret_cast<const char*>(data),
                               static_cast<qsizetype>(count * item));
        }
        if (data != nullptr) {
            XFree(data);
        }
        return value;
    };
    const QByteArray check =
        property(DefaultRootWindow(display), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
    if (check.size() < static_cast<qsizetype>(sizeof(Window))) {
        return {};
    }
    Window manager = 0;
    std::memcpy(&manager, check.constData(), sizeof(Window));
    return property(manager, "_NET_WM_NAME", XInternAtom(display, "UTF8_STRING", False));
}

// mutter, under either of the names it gives itself.
bool playsBellItself(const QByteArray& windowManager)
{
    return windowManager == "GNOME Shell" || windowManager == "Mutter";
}

} // namespace
#endif

std::optional<XBellControls> readXBellControls()
{
#if QT_CONFIG(xcb)
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    Display* display = x11 != nullptr ? x11->display() : nullptr;
    if (display == nullptr) {
        return std::nullopt;
    }
    XkbDescPtr keyboard = XkbAllocKeyboard();
    if (keyboard == nullptr) {
        return std::nullopt;
    }
    std::optional<XBellControls> controls;
    XKeyboardState state{};
    if (XkbGetControls(display, XkbControlsEnabledMask, keyboard) == Success &&
        keyboard->ctrls != nullptr && XGetKeyboardControl(display, &state) != 0) {
        controls =
            XBellControls{.audible = (keyboard->ctrls->enabled_ctrls & XkbAudibleBellMask) != 0,
                          .percent = state.bell_percent,
                          .windowManagerPlaysBell = playsBellItself(windowManagerName(display))};
    }
    XkbFreeKeyboard(keyboard, 0, True);
    return controls;
#else
    // A toolkit built without X11.
    return std::nullopt;
#endif
}

} // namespace kadrelo::platform
