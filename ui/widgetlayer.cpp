// Twips, controls, the icon, the style and accessibility set-up, and the label adapter.
#include "widgetlayer.h"

#include "keyboard.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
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

#include <utility>

// The icon's pixel art as C source; read by QImage itself, it needs none of the
// image-format plugins that loading a file would scan for at start-up.
#include "kadrelo.xpm"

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
    static constexpr int maximumUnframedLooks = 30;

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
            // By its frame, as it was placed before: a move of the widget now
            // that its native window exists would place its client area.
            handle->setFramePosition(frameAt);
        }
    }

    void settle()
    {
        if (stage_ != Stage::Settling) {
            return;
        }
        // The native window's own view of its frame: the widget keeps the
        // margins it first read until it is moved again.
        const QWindow* handle = window_->windowHandle();
        const QRect frame = handle->frameGeometry();
        const QRect client = handle->geometry();
        // Mapped, but the window manager may not have framed it yet: until it
        // has, the margins read are none, or half known (nothing above or left
        // of the client area, or a frame smaller than it). A frame starts before
        // its client area, if only by a border. A window manager that draws no
        // frames at all is waited for only a few seconds.
        const bool framed =
            frame.contains(client) && (frame.top() < client.top() || frame.left() < client.left());
        if (!framed && unframedLooks_ < maximumUnframedLooks) {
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

// Concealed labels, and windows made of plain widgets, which Qt would present
// as nameless fillers: screen readers would not say which window has opened.
QAccessibleInterface* accessibilityFactory(const QString& className, QObject* object)
{
    if (!object->isWidgetType()) {
        return nullptr;
    }
    auto* widget = static_cast<QWidget*>(object);
    if (className == QLatin1String(ConcealedLabel::staticMetaObject.className())) {
        return new ConcealedLabelAccessible(widget);
    }
    if (className == QLatin1String(DialogWindow::staticMetaObject.className())) {
        return new QAccessibleWidget(widget, QAccessible::Dialog);
    }
    if (className == QLatin1String("QWidget") && widget->isWindow()) {
        return new QAccessibleWidget(widget, QAccessible::Window);
    }
    return nullptr;
}

// A standard icon of the style, read only when it is first drawn or measured.
class DeferredStandardIcon final : public QIconEngine
{
public:
    DeferredStandardIcon(const QProxyStyle* style, QStyle::StandardPixmap which)
        : style_(style), which_(which)
    {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    [[nodiscard]] QIconEngine* clone() const override { return new DeferredStandardIcon(*this); }

private:
    const QIcon& icon()
    {
        if (!read_) {
            read_ = true;
            if (style_ != nullptr) {
                icon_ = style_->QProxyStyle::standardIcon(which_, nullptr, nullptr);
            }
        }
        return icon_;
    }

    QPointer<const QProxyStyle> style_;
    QStyle::StandardPixmap which_;
    bool read_ = false;
    QIcon icon_;
};

// The platform's own style, with the menu bar reachable by Alt. Every menu bar
// asks for the chevron it shows when its menus do not fit; reading that image
// scans all the image-format plugins, so it is left until it is drawn, which a
// bar of two menus never needs.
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

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option,
                       const QWidget* widget) const override
    {
        if (which == SP_ToolBarHorizontalExtensionButton ||
            which == SP_ToolBarVerticalExtensionButton) {
            return QIcon(new DeferredStandardIcon(this, which));
        }
        return QProxyStyle::standardIcon(which, option, widget);
    }
};

// Keeps a button's colours those of the window around it, also when the
// colour scheme changes while the program runs: both colours come from the same
// scheme, so the caption stays readable on any of them.
class WindowColours final : public QObject
{
public:
    explicit WindowColours(QPushButton* button) : QObject(button), button_(button)
    {
        follow();
        button->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == button_ && event->type() == QEvent::PaletteChange) {
            follow();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void follow()
    {
        // Only these two colours are the button's own; the others, and the
        // window colours they copy, follow the scheme.
        const QPalette current = button_->palette();
        QPalette palette;
        palette.setResolveMask(0);
        bool changed = false;
        for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            for (const auto& [role, from] :
                 {std::pair{QPalette::Button, QPalette::Window},
                  std::pair{QPalette::ButtonText, QPalette::WindowText}}) {
                const QColor wanted = current.color(group, from);
                palette.setColor(group, role, wanted);
                changed = changed || current.color(group, role) != wanted;
            }
        }
        if (changed) {
            button_->setPalette(palette);
        }
    }

    QPushButton* button_;
};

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
    QAccessible::installFactory(accessibilityFactory);
}

QIcon programIcon()
{
    // Pixel art scaled by whole factors without smoothing stays crisp on
    // high-DPI screens and in large task bars.
    const QPixmap art = QPixmap::fromImage(QImage(kadrelo_xpm));
    QIcon icon(art);
    for (int factor : {2, 4, 8}) {
        icon.addPixmap(
            art.scaled(art.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    }
    return icon;
}

QPushButton* makeButton(QWidget* parent, const char* name, const char* caption, const Twips& at)
{
    auto* button = new StepButton(QString::fromUtf8(caption), parent);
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
    new WindowColours(button);
}

namespace {

// One device pixel wide along the device pixels that the control's own rect
// covers, in the colour the style frames lists with.
void drawFrameOnDevicePixels(QPainter& painter, const QRect& control, const QColor& colour)
{
    const QTransform toDevice = painter.deviceTransform();
    const QRectF onDevice = toDevice.mapRect(QRectF(control));
    const int left = qRound(onDevice.left());
    const int top = qRound(onDevice.top());
    const int right = qRound(onDevice.right());
    const int bottom = qRound(onDevice.bottom());
    if (right - left < 2 || bottom - top < 2) {
        return;
    }
    painter.save();
    painter.setWorldTransform(toDevice.inverted(), true);
    painter.fillRect(QRect(left, top, right - left, 1), colour);
    painter.fillRect(QRect(left, bottom - 1, right - left, 1), colour);
    painter.fillRect(QRect(left, top, 1, bottom - top), colour);
    painter.fillRect(QRect(right - 1, top, 1, bottom - top), colour);
    painter.restore();
}

} // namespace

FramedList::FramedList(QWidget* parent) : QListWidget(parent) {}

// The frame in the room the style keeps for it around the contents and the
// scroll bars, in place of the style's own...
bool FramedList::event(QEvent* event)
{
    if (event->type() == QEvent::Paint) {
        QPainter painter(this);
        drawFrameOnDevicePixels(painter, rect(), palette().color(QPalette::Mid));
        return true;
    }
    return QListWidget::event(event);
}

// ...and over the contents, where rounding gives them one of its pixels.
void FramedList::paintEvent(QPaintEvent* event)
{
    QListWidget::paintEvent(event);
    QPainter painter(viewport());
    drawFrameOnDevicePixels(painter, rect().translated(-viewport()->pos()),
                            palette().color(QPalette::Mid));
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
