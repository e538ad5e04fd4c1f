// Placing a window's frame once the window manager has framed it, keeping it
// on screen.
#include "platform/places/windowplaces.h"

#include "platform/places/framegeometry.h"
#include "platform/places/screenchanges.h"
#include "platform/places/windowframe.h"
#include "platform/windowsystem.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <limits>

namespace kadrelo::platform {

namespace {

// The screen a window is placed on: the primary one, or for a secondary window
// the one that holds the main window's frame's centre now.
QScreen* screenToPlaceOn(const QWidget* mainWindow)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    QList<QRect> areas(screens.size());
    std::transform(screens.begin(), screens.end(), areas.begin(),
                   [](const QScreen* screen) { return screen->geometry(); });
    std::optional<QPoint> mainCentre;
    if (mainWindow != nullptr) {
        mainCentre = mainWindow->frameGeometry().center();
    }
    const qsizetype primary = screens.indexOf(QGuiApplication::primaryScreen());
    return screens.value(placingScreen(areas, primary, mainCentre));
}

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
// each move, as the window manager reports it, and moved again while it is
// still off. The checks follow the native window's events (mapped, moved,
// resized), which is how a frame's arrival and each move's outcome reach it; a
// window manager that never frames it, or never answers a move, is waited for
// only a moment.
// The screen is chosen when the window is made, just before it is first shown.
// A window without a place of its own stays where the toolkit puts it as it is
// shown, kept on that screen. A window shown again after a hide goes back to
// where its frame was, which the player last saw.
class WindowPlacer final : public QObject
{
public:
    WindowPlacer(QWidget* window, std::optional<QPoint> place, const QWidget* mainWindow)
        : QObject(window), window_(window), place_(place), screen_(screenToPlaceOn(mainWindow))
    {
        window->installEventFilter(this);
        if (place_) {
            window->move(placeOnItsScreen());
        }
        unframedWait_.setSingleShot(true);
        unframedWait_.setInterval(maximumUnframedWait);
        connect(&unframedWait_, &QTimer::timeout, this, &WindowPlacer::settle);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (watched == window_ && type == QEvent::Show && stage_ == Stage::Unshown) {
            placeBeforeMapping();
        } else if (watched == window_ && type == QEvent::Hide && stage_ == Stage::Settled) {
            // Mapped again, the window goes where the window manager puts it,
            // which is not always where its frame was (mutter 48 puts the
            // client area there): so it is put back.
            shownAgainAt_ = window_->windowHandle()->framePosition();
        } else if (watched == window_ && type == QEvent::Show && shownAgainAt_) {
            stage_ = Stage::Unmapped;
            moves_ = 0;
        } else if (watched == window_->windowHandle() && type == QEvent::Expose &&
                   window_->windowHandle()->isExposed()) {
            if (stage_ == Stage::Unmapped) {
                stage_ = Stage::Settling;
                unframedWait_.start();
            }
            // Once a move is asked for, the native window shows the place
            // asked for, and only the window system's report of the move
            // tells whether the frame got there; a window drawn anew does not.
            if (moves_ == 0) {
                settle();
            }
        } else if (watched == window_->windowHandle() &&
                   (type == QEvent::Move || type == QEvent::Resize)) {
            // What the window system reports. The widget's own move events
            // also follow each move asked for, before the window manager has
            // carried it out, and tell nothing of where the frame is.
            settle();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    enum class Stage : std::uint8_t { Unshown, Unmapped, Settling, Settled };
    static constexpr int maximumMoves = 3;
    // Window managers frame a window before they map it, or, started after it
    // was mapped, take it in at once, and answer a move at once; beyond this
    // there is none, or no answer comes.
    static constexpr std::chrono::milliseconds maximumUnframedWait{750};

    // The place, measured from the top left of the window's screen.
    [[nodiscard]] QPoint placeOnItsScreen() const
    {
        const QPoint fromTopLeft = place_.value_or(QPoint());
        return screen_ != nullptr ? screen_->geometry().topLeft() + fromTopLeft : fromTopLeft;
    }

    // Where a frame goes: from its place, or from where it is if it has none,
    // kept on the screen.
    [[nodiscard]] QPoint wanted(const QRect& frameNow) const
    {
        if (shownAgainAt_) {
            return *shownAgainAt_;
        }
        const QRect frame(place_ ? placeOnItsScreen() : frameNow.topLeft(), frameNow.size());
        return screen_ != nullptr ? keptOnScreen(frame, screen_->availableGeometry())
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
        if (!place_) {
            return; // the toolkit places it after this, as it shows it
        }
        const QMargins margins = knownFrameMargins(window_);
        const QPoint frameAt = wanted(QRect(QPoint(), window_->size().grownBy(margins)));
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
        QWindow* handle = window_->windowHandle();
        const QRect frame = outerFrame(handle);
        const QRect client = handle->geometry();
        // Mapped, but the window manager may not have framed it yet: until it
        // has, the margins read are none, or half known (nothing above or left
        // of the client area, or a frame smaller than it). A frame starts before
        // its client area, if only by a border. Framing it moves, resizes or
        // maps the window anew, and each of those looks again.
        const bool framed =
            frame.contains(client) && (frame.top() < client.top() || frame.left() < client.left());
        if (!framed && unframedWait_.isActive()) {
            return;
        }
        const QPoint frameAt = wanted(frame);
        if (frameAt == frame.topLeft() || moves_ == maximumMoves) {
            unframedWait_.stop();
            stage_ = Stage::Settled;
            shownAgainAt_.reset();
            return;
        }
        // The client area goes where it lies within the frame read just now,
        // from the frame's place: a place of its own rather than a step from
        // the last one asked for, so that a report of an earlier move, or a
        // widget that has yet to hear of the last, cannot add a step twice.
        // Until the window manager reports the move, the native window shows
        // the place asked for; the move is judged only by that report, or,
        // from a window manager that never sends one, after a moment.
        ++moves_;
        unframedWait_.start();
        handle->setPosition(frameAt + (client.topLeft() - frame.topLeft()));
    }

    QWidget* window_;
    std::optional<QPoint> place_;
    QPointer<QScreen> screen_;
    Stage stage_ = Stage::Unshown;
    int moves_ = 0;
    // Where the frame was when the window was hidden, until it is back there.
    std::optional<QPoint> shownAgainAt_;
    QTimer unframedWait_;
};

} // namespace

void placeOnScreen(QWidget* window, QPoint place, const QWidget* mainWindow)
{
    if (!onWayland()) {
        new WindowPlacer(window, place, mainWindow);
        followScreenChanges(window);
    }
}

void keepOnParentsScreen(QWidget* dialog)
{
    const QWidget* parent = dialog->parentWidget();
    if (!onWayland() && parent != nullptr) {
        new WindowPlacer(dialog, std::nullopt, parent->window());
        followScreenChanges(dialog);
    }
}

} // namespace kadrelo::platform
