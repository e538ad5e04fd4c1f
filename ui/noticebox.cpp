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
#include <QFontMetricsF>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>
#include <QStyle>
#include <QtMath>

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

// A font's size in pixels on the screen of the given resolution.
qreal pixelSize(const QFont& font, qreal dotsPerInch)
{
    return font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * dotsPerInch / 72;
}

// The width a title bar needs to show the box's title whole, beside the window
// icon and the three buttons most window managers put there.
int titleBarWidth(const QMessageBox& box)
{
    // Window managers draw titles in a bold face of their own, at about the
    // size of the toolkit's title font. Measuring in such a face would load
    // more font files than the whole box needs; the box's own face, loaded
    // already, measured at that size and widened by what bold adds to a Latin
    // face (Japanese glyphs keep their full width), is as good a guess.
    constexpr qreal boldWidening = 1.1;
    const QFont& own = box.font();
    const qreal dotsPerInch = box.logicalDpiY();
    const qreal scale =
        pixelSize(QFontDatabase::systemFont(QFontDatabase::TitleFont), dotsPerInch) /
        pixelSize(own, dotsPerInch);
    const QFontMetricsF metrics(own, &box);
    // A typical bar: the window icon and three buttons, each about as wide as
    // the bar is high, and some space at either end.
    const qreal barHeight = std::max(metrics.height() * scale + 8,
                                     qreal(box.style()->pixelMetric(QStyle::PM_TitleBarHeight)));
    return qCeil(metrics.horizontalAdvance(box.windowTitle()) * scale * boldWidening +
                 5 * barHeight);
}

// A box is only as wide as its prompt needs, which leaves a short prompt's
// title cut in the title bar. A spacer below everything holds it wider.
void makeRoomForTitle(QMessageBox& box)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (grid == nullptr) {
        return;
    }
    grid->addItem(new QSpacerItem(titleBarWidth(box), 0), grid->rowCount(), 0, 1,
                  grid->columnCount());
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
