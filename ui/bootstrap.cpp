// The one start-up sequence of the application.
#include "bootstrap.h"

#include "version.h"
#include "widgetlayer.h"

#include <QApplication>
#include <QString>

namespace kadrelo::ui {

void bootstrapApplication()
{
    // Set before the first beep, because on Wayland the bell reads the application name and
    // desktop file name just once, when it opens its sound context.
    QApplication::setApplicationName(QString::fromUtf8(productName));
    QApplication::setApplicationVersion(QString::fromUtf8(displayVersion));
    QApplication::setDesktopFileName(QString::fromUtf8(appId));
    installWidgetLayer();
    QApplication::setQuitOnLastWindowClosed(false);
}

} // namespace kadrelo::ui
