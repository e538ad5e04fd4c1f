// XKB's AudibleBell control and the core bell volume, asked of the X server at
// each beep: a desktop's bell handler may start, or change them, at any time.
#include "xbell.h"

#include <QGuiApplication>

// Xlib's macros (None, Bool, Status, ...) clash with Qt's names: after Qt.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>

namespace kadrelo::platform {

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
                          .percent = state.bell_percent};
    }
    XkbFreeKeyboard(keyboard, 0, True);
    return controls;
#else
    // A toolkit built without X11.
    return std::nullopt;
#endif
}

} // namespace kadrelo::platform
