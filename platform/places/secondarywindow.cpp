// A secondary window tied to the main window.
#include "platform/places/secondarywindow.h"

#include "platform/inreach.h"

#include <QWidget>
#include <QWindow>

namespace kadrelo::platform {

void keepWithMainWindow(QWidget* window, QWidget* mainWindow)
{
    // Its place and size, and whatever else it has, survive the change of type.
    window->setWindowFlags((window->windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog);
    if (mainWindow != nullptr && mainWindow->windowHandle() != nullptr) {
        window->winId();
        window->windowHandle()->setTransientParent(mainWindow->windowHandle());
    }
    if (mainWindow != nullptr) {
        keepInReachOfMainWindow(window, mainWindow);
    }
}

} // namespace kadrelo::platform
