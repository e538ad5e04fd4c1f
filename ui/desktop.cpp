// Message boxes, beep and quit on Qt.
#include "desktop.h"

#include "keyboard.h"
#include "widgetlayer.h"

#include <QApplication>
#include <QByteArray>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>
#include <QStyle>

#include <canberra.h>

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
    box.exec();
}

// A libcanberra context, opened at the first beep on Wayland and kept.
struct QtDesktop::SoundServer
{
    ca_context* context = nullptr;

    SoundServer()
    {
        if (ca_context_create(&context) != CA_SUCCESS) {
            context = nullptr;
            return;
        }
        const QByteArray name = QApplication::applicationName().toUtf8();
        const QByteArray id = QGuiApplication::desktopFileName().toUtf8();
        ca_context_change_props(context, CA_PROP_APPLICATION_NAME, name.constData(),
                                CA_PROP_APPLICATION_ID, id.constData(), nullptr);
    }
    ~SoundServer()
    {
        if (context != nullptr) {
            ca_context_destroy(context);
        }
    }
    SoundServer(const SoundServer&) = delete;
    SoundServer& operator=(const SoundServer&) = delete;

    void playBell() const
    {
        if (context != nullptr) {
            // The freedesktop sound theme's name for the bell a window rings.
            ca_context_play(context, 0, CA_PROP_EVENT_ID, "bell-window-system", nullptr);
        }
    }
};

QtDesktop::QtDesktop() = default;

QtDesktop::~QtDesktop() = default;

void QtDesktop::beep()
{
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        QApplication::beep();
        return;
    }
    if (sound_ == nullptr) {
        sound_ = std::make_unique<SoundServer>();
    }
    sound_->playBell();
}

void QtDesktop::quit()
{
    QCoreApplication::exit(0);
}

} // namespace kadrelo::ui
