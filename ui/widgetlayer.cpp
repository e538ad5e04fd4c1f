// Twips, fonts, the interval timer and the label adapter.
#include "widgetlayer.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <chrono>

namespace kadrelo::ui {

QRect pixels(const Twips& twips)
{
    return {pixels(twips.left), pixels(twips.top), pixels(twips.width), pixels(twips.height)};
}

QSize clientSize(int widthTwips, int heightTwips)
{
    return {pixels(widthTwips), pixels(heightTwips)};
}

QPoint keptOnScreen(const QRect& frame, const QRect& area)
{
    // Along each axis: no further than the last start that still fits, and, for
    // a frame longer than the area, never before the area's start.
    const auto along = [](int start, int length, int areaStart, int areaLength) {
        return std::max(areaStart, std::min(start, areaStart + areaLength - length));
    };
    return {along(frame.x(), frame.width(), area.x(), area.width()),
            along(frame.y(), frame.height(), area.y(), area.height())};
}

namespace {

// The frame margins that a window manager gives the program's windows, as far
// as a window already framed shows them; none before the first is mapped.
QMargins knownFrameMargins(const QWidget* except)
{
    QMargins largest;
    const auto windows = QApplication::topLevelWidgets();
    for (const QWidget* window : windows) {
        if (window == except || !window->isVisible()) {
            continue;
        }
        const QRect frame = window->frameGeometry();
        const QRect client = window->geometry();
        largest.setLeft(std::max(largest.left(), client.left() - frame.left()));
        largest.setTop(std::max(largest.top(), client.top() - frame.top()));
        largest.setRight(std::max(largest.right(), frame.right() - client.right()));
        largest.setBottom(std::max(largest.bottom(), frame.bottom() - client.bottom()));
    }
    return largest;
}

// Puts a window's frame at its place when it is first shown, and puts it right
// once the window manager has framed it: on X11 the frame's size is known only
// after the window is mapped, and window managers differ in whether a position
// asked for is the frame's or the client area's, so the frame is checked after
// each move and nudged by what it is still off. Showing the window again after
// a hide leaves it where the player last saw it.
class WindowPlacer final : public QObject
{
public:
    WindowPlacer(QWidget* window, QPoint place) : QObject(window), window_(window), place_(place)
    {
        window->installEventFilter(this);
        window->move(placeOnItsScreen());
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_ && event->type() == QEvent::Show && stage_ == Stage::Unshown) {
            placeBeforeMapping();
        } else if (watched == window_->windowHandle() && event->type() == QEvent::Expose &&
                   stage_ == Stage::Unmapped && window_->windowHandle()->isExposed()) {
            stage_ = Stage::Settling;
            settle();
        } else if (watched == window_ && event->type() == QEvent::Move &&
                   stage_ == Stage::Settling) {
            settle();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    enum class Stage { Unshown, Unmapped, Settling, Settled };
    static constexpr int maximumMoves = 3;
    static constexpr int maximumUnframedLooks = 10;

    // The place, measured from the top left of the window's screen.
    [[nodiscard]] QPoint placeOnItsScreen() const
    {
        const QScreen* screen = window_->screen();
        return screen != nullptr ? screen->geometry().topLeft() + place_ : place_;
    }

    // Where a frame of this size goes.
    [[nodiscard]] QPoint wanted(const QSize& frameSize) const
    {
        const QScreen* screen = window_->screen();
        const QRect frame(placeOnItsScreen(), frameSize);
        return screen != nullptr ? keptOnScreen(frame, screen->availableGeometry())
                                 : frame.topLeft();
    }

    // The window has its size now but is not yet mapped: a frame that would
    // not fit goes where it will fit, as far as its margins can be told yet.
    void placeBeforeMapping()
    {
        QWindow* handle = window_->windowHandle();
        if (handle == nullptr) {
            stage_ = Stage::Settled;
            return;
        }
        stage_ = Stage::Unmapped;
        handle->installEventFilter(this);
        const QMargins margins = knownFrameMargins(window_);
        const QPoint frameAt = wanted(window_->size().grownBy(margins));
        if (frameAt != placeOnItsScreen()) {
            window_->move(frameAt + QPoint{margins.left(), margins.top()});
        }
    }

    void settle()
    {
        if (stage_ != Stage::Settling) {
            return;
        }
        const QRect frame = window_->frameGeometry();
        // Mapped, but the window manager may not have framed it yet; a window
        // manager that draws no frames at all is waited for only a moment.
        if (frame == window_->geometry() && unframedLooks_ < maximumUnframedLooks) {
            ++unframedLooks_;
            QTimer::singleShot(std::chrono::milliseconds(100), this, &WindowPlacer::settle);
            return;
        }
        const QPoint off = wanted(frame.size()) - frame.topLeft();
        if (moves_ == maximumMoves) {
            stage_ = Stage::Settled;
            return;
        }
        if (off.isNull()) {
            // The frame's margins as first read can be half known; a second
            // look a moment later confirms them.
            if (!confirming_) {
                confirming_ = true;
                QTimer::singleShot(std::chrono::milliseconds(250), this, &WindowPlacer::settle);
            } else {
                stage_ = Stage::Settled;
            }
            return;
        }
        confirming_ = false;
        asked_ = (moves_ == 0 ? window_->pos() : asked_) + off;
        ++moves_;
        window_->move(asked_);
    }

    QWidget* window_;
    QPoint place_;
    Stage stage_ = Stage::Unshown;
    QPoint asked_;
    int moves_ = 0;
    int unframedLooks_ = 0;
    bool confirming_ = false;
};

// Brings a secondary window back from a minimise that did not take the main
// window with it. The main window's own change of state may come a moment
// after, so the check waits for it.
class SecondaryWindowGuard final : public QObject
{
public:
    SecondaryWindowGuard(QWidget* window, QWidget* mainWindow)
        : QObject(window), window_(window), main_(mainWindow)
    {
        window->installEventFilter(this);
        check_.setSingleShot(true);
        check_.setInterval(std::chrono::milliseconds(250));
        connect(&check_, &QTimer::timeout, this, &SecondaryWindowGuard::restoreIfAlone);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_ && event->type() == QEvent::WindowStateChange &&
            window_->isMinimized()) {
            check_.start();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void restoreIfAlone()
    {
        const bool mainMinimised = main_ != nullptr && main_->isVisible() && main_->isMinimized();
        if (window_->isVisible() && window_->isMinimized() && !mainMinimised) {
            window_->setWindowState(window_->windowState() & ~Qt::WindowMinimized);
        }
    }

    QWidget* window_;
    QPointer<QWidget> main_;
    QTimer check_;
};

// A Wayland client cannot place its windows: the compositor does.
bool windowsCanBePlaced()
{
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

} // namespace

void keepWithMainWindow(QWidget* window, QWidget* mainWindow)
{
    if (mainWindow != nullptr && mainWindow->windowHandle() != nullptr) {
        window->winId();
        window->windowHandle()->setTransientParent(mainWindow->windowHandle());
    }
    new SecondaryWindowGuard(window, mainWindow);
}

void placeOnScreen(QWidget* window, int leftTwips, int topTwips)
{
    if (windowsCanBePlaced()) {
        new WindowPlacer(window, {pixels(leftTwips), pixels(topTwips)});
    }
}

void fixClientSize(QWidget* window, int widthTwips, int heightTwips)
{
    window->setFixedSize(clientSize(widthTwips, heightTwips));
}

QString text(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

namespace {

class ConcealedLabelAccessible final : public QAccessibleWidget
{
public:
    explicit ConcealedLabelAccessible(QWidget* label)
        : QAccessibleWidget(label, QAccessible::StaticText)
    {}

    [[nodiscard]] QString text(QAccessible::Text /*kind*/) const override { return {}; }

    [[nodiscard]] QAccessible::State state() const override
    {
        QAccessible::State hidden = QAccessibleWidget::state();
        hidden.invisible = true;
        hidden.offscreen = true;
        hidden.focusable = false;
        return hidden;
    }
};

QAccessibleInterface* concealedLabelFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String(ConcealedLabel::staticMetaObject.className()) &&
        object->isWidgetType()) {
        return new ConcealedLabelAccessible(static_cast<QWidget*>(object));
    }
    return nullptr;
}

// The platform's own style, with the menu bar reachable by Alt.
class KeyboardMenuStyle final : public QProxyStyle
{
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_MenuBar_AltKeyNavigation) {
            return 1;
        }
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

void installJapaneseFonts()
{
    // IPA P Gothic for the gothic face, Motoya L Maru for the rounded one.
    QFont::insertSubstitutions(QString::fromUtf8(gothicFace), {QStringLiteral("IPAPGothic")});
    QFont::insertSubstitutions(QString::fromUtf8(roundedFace),
                               {QStringLiteral("MotoyaLMaru"), QStringLiteral("IPAPGothic")});
    QApplication::setFont(layoutFont(gothicFace, 9));
}

} // namespace

void installWidgetLayer()
{
    static bool installed = false;
    if (installed) {
        return;
    }
    installed = true;
    installJapaneseFonts();
    // Every window, message boxes included, shows the program icon.
    QApplication::setWindowIcon(programIcon());
    QApplication::setStyle(new KeyboardMenuStyle);
    QAccessible::installFactory(concealedLabelFactory);
}

QFont layoutFont(const char* family, qreal pointSize)
{
    QFont font(QString::fromUtf8(family));
    font.setPointSizeF(pointSize);
    return font;
}

QIcon programIcon()
{
    // Pixel art scaled by whole factors without smoothing stays crisp on
    // high-DPI screens and in large task bars.
    const QPixmap art(QStringLiteral(":/kadrelo/kadrelo.xpm"));
    QIcon icon(art);
    for (int factor : {2, 4, 8}) {
        icon.addPixmap(
            art.scaled(art.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    }
    return icon;
}

QPushButton* makeButton(QWidget* parent, const char* name, const char* caption, const Twips& at)
{
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(name);
    place(button, at);
    // Return presses the focused button, as Space does.
    button->setAutoDefault(true);
    return button;
}

QLabel* makeLabel(QWidget* parent, const char* name, const char* caption, const Twips& at,
                  Qt::Alignment alignment)
{
    auto* label = new QLabel(QString::fromUtf8(caption), parent);
    label->setObjectName(name);
    place(label, at);
    label->setAlignment(alignment);
    return label;
}

void place(QWidget* control, const Twips& at)
{
    const QRect geometry = pixels(at);
    control->setFixedSize(geometry.size());
    control->move(geometry.topLeft());
}

void useWindowBackground(QPushButton* button)
{
    QPalette palette = button->palette();
    palette.setColor(QPalette::Button, palette.color(QPalette::Window));
    button->setPalette(palette);
}

void LabelCaption::setCaption(const std::string& caption)
{
    label_->setText(text(caption));
}

std::string LabelCaption::caption() const
{
    return label_->text().toStdString();
}

} // namespace kadrelo::ui
