// Putting a fixed-size window back to normal when it is maximised anyway.
#include "platform/unmaximised.h"

#include <QWidget>
#include <QWindow>

namespace kadrelo::platform {

void keepUnmaximised(QWidget* window)
{
    window->winId();
    QWindow* handle = window->windowHandle();
    // The native window's state, not the widget's: the widget learns of the
    // change only after this signal, so asking it to show normally would
    // change nothing yet.
    QObject::connect(handle, &QWindow::windowStateChanged, window, [handle](Qt::WindowState state) {
        if (state == Qt::WindowMaximized) {
            handle->showNormal();
        }
    });
}

} // namespace kadrelo::platform
