// The one start-up sequence of the application.
#include "ui/bootstrap.h"

#include "ui/accessibility.h"
#include "ui/appearance.h"
#include "ui/fonts.h"
#include "ui/version.h"

#include <QApplication>
#include <QString>

namespace kadrelo::ui {

void bootstrapApplication()
{
    static bool bootstrapped = false;
    // A second run would add another DefaultFaceKeeper and another fontDatabaseChanged connection,
    // so later calls return here.
    if (bootstrapped) {
        return;
    }
    bootstrapped = true;
    QApplication::setApplicationName(QString::fromUtf8(productName));
    QApplication::setApplicationVersion(QString::fromUtf8(displayVersion));
    QApplication::setDesktopFileName(QString::fromUtf8(appId));
    installJapaneseFonts();
    installAppearance();
    installAccessibility();
    // Closing the last window then leaves the event loop running; QtDesktop::quit ends it with
    // exit(0).
    QApplication::setQuitOnLastWindowClosed(false);
}

} // namespace kadrelo::ui
