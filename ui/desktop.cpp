// Notices, the beep and quitting, on Qt.
#include "ui/desktop.h"

#include "ui/noticebox.h"

#include <QCoreApplication>

namespace kadrelo::ui {

void QtDesktop::show(const Notice& notice)
{
    showNotice(notice);
}

void QtDesktop::beep()
{
    bell_.ring();
}

void QtDesktop::quit()
{
    QCoreApplication::exit(0);
}

} // namespace kadrelo::ui
