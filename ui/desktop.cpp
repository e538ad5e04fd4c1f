// Message boxes, beep and quit on Qt.
#include "desktop.h"

#include "keyboard.h"
#include "widgetlayer.h"

#include <QApplication>
#include <QMessageBox>

namespace kadrelo::ui {

namespace {

QMessageBox::Icon icon(NoticeStyle style)
{
    switch (style) {
    case NoticeStyle::Critical:
        return QMessageBox::Critical;
    case NoticeStyle::Information:
        return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

} // namespace

void QtDesktop::show(const Notice& notice)
{
    QMessageBox box(icon(notice.style), text(notice.title), text(notice.prompt), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setObjectName("notice");
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    ignoreHeldKeys(&box);
    box.exec();
}

void QtDesktop::beep()
{
    QApplication::beep();
}

void QtDesktop::quit()
{
    QCoreApplication::exit(0);
}

} // namespace kadrelo::ui
