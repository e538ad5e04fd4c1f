// The notice box: a message box modal to the whole program, wide enough for
// its title, kept on its parent's screen, deaf to held keys and in reach.
#include "ui/noticebox.h"

#include "platform/inreach.h"
#include "platform/places/windowplaces.h"
#include "platform/unmaximised.h"
#include "ui/controlnames.h"
#include "ui/controls.h"
#include "ui/heldkeys.h"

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

// A message box fixes its size to its layout as it is shown, and again when its
// layout changes. Once a window exists on X11, fixing its size also tells the
// window manager a base size of nothing, and at a fractional scale the toolkit
// asks for sizes in steps of the rounded scale: at 1.5, in steps of two device
// pixels. A window manager that keeps to the steps, as Openbox does, then
// trims a box of an odd number of device pixels by one, and the box comes out
// a pixel short of what its text needs. With the box's own size as the base
// size, that size is a whole number of steps from it, and nothing is trimmed.
class NoticeBox final : public QMessageBox
{
public:
    using QMessageBox::QMessageBox;

protected:
    bool event(QEvent* event) override
    {
        const bool handled = QMessageBox::event(event);
        if (event->type() == QEvent::Show || event->type() == QEvent::LayoutRequest) {
            setBaseSize(minimumSize());
        }
        return handled;
    }
};

} // namespace

void showNotice(const Notice& notice)
{
    NoticeBox box(icon(notice.style), text(notice.title), text(notice.prompt), QMessageBox::Ok,
                  QApplication::activeWindow());
    box.setObjectName(names::noticeBox::window);
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    // A fixed frame on Windows too, where a dialog otherwise gets a sizing
    // border. After the modality, whose change takes this hint off again.
    box.setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    makeRoomForTitle(box);
    platform::keepOnParentsScreen(&box);
    ignoreHeldKeys(&box);
    platform::keepUnmaximised(&box);
    platform::keepNoticeInReach(&box);
    // Until it is dismissed. Not the box's own event loop, which ends whenever
    // the box is hidden: bringing it back may hide and show it again.
    QEventLoop untilDismissed;
    QObject::connect(&box, &QDialog::finished, &untilDismissed, &QEventLoop::quit);
    box.show();
    untilDismissed.exec(QEventLoop::DialogExec);
}

} // namespace kadrelo::ui
