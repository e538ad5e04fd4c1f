// The frame on Windows, from Windows itself. Qt 6.4 takes a guess at the
// invisible resize borders that Windows 10 and later keep around a window,
// and takes them off every frame, also off a fixed one's and off one where
// nothing composes the desktop (Wine): such a frame comes out narrower than
// its client area. The desktop window manager knows the visible frame; where
// it does not answer, the window's rectangle is the frame.
#include "outerframe.h"

#include <QMargins>
#include <QWindow>

#include <dwmapi.h>
#include <windows.h>

#include <cmath>

namespace kadrelo::platform {

namespace {

// The window's outer frame around its client area, in device pixels.
QMargins nativeFrameMargins(HWND handle)
{
    RECT outer{};
    if (FAILED(DwmGetWindowAttribute(handle, DWMWA_EXTENDED_FRAME_BOUNDS, &outer, sizeof(outer))) ||
        outer.right <= outer.left) {
        if (GetWindowRect(handle, &outer) == FALSE) {
            return {};
        }
    }
    RECT client{};
    POINT origin{0, 0};
    if (GetClientRect(handle, &client) == FALSE || ClientToScreen(handle, &origin) == FALSE) {
        return {};
    }
    return {origin.x - outer.left, origin.y - outer.top, outer.right - (origin.x + client.right),
            outer.bottom - (origin.y + client.bottom)};
}

int logical(int devicePixels, qreal ratio)
{
    return static_cast<int>(std::lround(devicePixels / ratio));
}

} // namespace

QRect outerFrame(const QWindow* window)
{
    if (window->handle() == nullptr) {
        return window->frameGeometry();
    }
    const auto handle = reinterpret_cast<HWND>(window->winId());
    const QMargins native = nativeFrameMargins(handle);
    const qreal ratio = window->devicePixelRatio();
    return window->geometry().marginsAdded(
        {logical(native.left(), ratio), logical(native.top(), ratio),
         logical(native.right(), ratio), logical(native.bottom(), ratio)});
}

} // namespace kadrelo::platform
