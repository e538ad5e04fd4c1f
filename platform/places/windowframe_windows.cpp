// The frame on Windows, from Windows itself. Qt 6.4 takes a guess at the
// invisible resize borders that Windows 10 and later keep around a window,
// and takes them off every frame, also off a fixed one's and off one where
// nothing composes the desktop (Wine): such a frame comes out narrower than
// its client area. The desktop window manager knows the visible frame; where
// it does not answer, the window's rectangle is the frame.
#include "platform/places/windowframe.h"

#include <QGuiApplication>
#include <QMargins>
#include <QString>
#include <QWindow>

#include <dwmapi.h>
#include <windows.h>

#include <cmath>
#include <optional>

namespace kadrelo::platform {

namespace {

// The window's outer frame around its client area, in device pixels, if
// Windows tells.
std::optional<QMargins> nativeFrameMargins(HWND handle)
{
    RECT outer{};
    if (FAILED(DwmGetWindowAttribute(handle, DWMWA_EXTENDED_FRAME_BOUNDS, &outer, sizeof(outer))) ||
        outer.right <= outer.left) {
        if (GetWindowRect(handle, &outer) == FALSE) {
            return std::nullopt;
        }
    }
    RECT client{};
    POINT origin{0, 0};
    if (GetClientRect(handle, &client) == FALSE || ClientToScreen(handle, &origin) == FALSE) {
        return std::nullopt;
    }
    return QMargins(origin.x - outer.left, origin.y - outer.top,
                    outer.right - (origin.x + client.right),
                    outer.bottom - (origin.y + client.bottom));
}

int logical(int devicePixels, qreal ratio)
{
    return static_cast<int>(std::lround(devicePixels / ratio));
}

} // namespace

QRect outerFrame(const QWindow* window)
{
    // Only the windows platform's windows are Windows's; the offscreen
    // platform's frames are its own.
    if (window->handle() == nullptr ||
        QGuiApplication::platformName() != QLatin1String("windows")) {
        return window->frameGeometry();
    }
    const auto handle = reinterpret_cast<HWND>(window->winId());
    const std::optional<QMargins> native = nativeFrameMargins(handle);
    if (!native) {
        return window->frameGeometry();
    }
    const qreal ratio = window->devicePixelRatio();
    return window->geometry().marginsAdded(
        {logical(native->left(), ratio), logical(native->top(), ratio),
         logical(native->right(), ratio), logical(native->bottom(), ratio)});
}

} // namespace kadrelo::platform
