// Message boxes, beep and quit on Qt.
#include "desktop.h"

#include "controls.h"
#include "inreach.h"
#include "keyboard.h"
#include "unmaximised.h"

#include <QApplication>
#include <QEventLoop>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>
#include <QStyle>

#include <algorithm>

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

// The width a title bar needs to show a title whole, beside the window icon
// and the three buttons most window managers put there.
int titleBarWidth(const QString& title, const QStyle* style)
{
    // Window managers draw titles in a bold face of their own; the toolkit's
    // title font, in bold, is the best guess of its width.
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);
    const QFontMetrics metrics(font);
    // A typical bar: the window icon and three buttons, each about as wide as
    // the bar is high, and some space at either end.
    const int barHeight =
        std::max(metrics.height() + 8, style->pixelMetric(QStyle::PM_TitleBarHeight));
    return metrics.horizontalAdvance(title) + 5 * barHeight;
}

// A box is only as wide as its prompt needs, which leaves a short prompt's
// title cut in the title bar. A spacer below everything holds it wider.
void makeRoomForTitle(QMessageBox& box)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (grid == nullptr) {
        return;
    }
    grid->addItem(new QSpacerItem(titleBarWidth(box.windowTitle(), box.style()), 0),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

} // namespace

void QtDesktop::show(const Notice& notice)
{
    QMessageBox box(icon(notice.style), text(notice.title), text(notice.prompt), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setObjectName("notice");
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    makeRoomForTitle(box);
    ignoreHeldKeys(&box);
    keepUnmaximised(&box);
    keepNoticeInReach(&box);
    // Until it is dismissed. Not the box's own event loop, which ends whenever
    // the box is hidden: bringing it back may hide and show it again.
    QEventLoop untilDismissed;
    QObject::connect(&box, &QDialog::finished, &untilDismissed, &QEventLoop::quit);
    box.show();
    untilDismissed.exec(QEventLoop::DialogExec);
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
