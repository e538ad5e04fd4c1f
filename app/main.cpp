// Kadrelo: stop the hidden stopwatch at exactly three seconds.
#include "desktop.h"
#include "program.h"
#include "version.h"
#include "widgetlayer.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QString::fromUtf8(kadrelo::productName));
    QApplication::setApplicationVersion(QString::fromUtf8(kadrelo::displayVersion));
    QApplication::setDesktopFileName(QString::fromUtf8(kadrelo::appId));
    QApplication::setWindowIcon(kadrelo::ui::programIcon());

    kadrelo::ui::QtDesktop desktop;
    kadrelo::ui::Program program(desktop);
    program.start();
    return QApplication::exec();
}
