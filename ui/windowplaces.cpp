// Placing a window's frame once the window manager has framed it, keeping it
// on screen.
#include "windowplaces.h"

#include "controls.h"
#include "windowsystem.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cstdint>

namespace kadrelo::ui {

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
// each move and nudged by what it is still off. The checks follow the window's
// own events (mapped, moved, resized), which is how a frame's arrival reaches
// it; a window manager that never frames it is waited for only a moment.
// Showing the window again after a hide leaves it where the player last saw it.
class WindowPlacer final : public QObject
{
public:
    WindowPlacer(QWidget* window, QPoint place) : QObject(window), window_(window), place_(place)
    {
        window->installEventFilter(this);
        window->move(placeOnItsScreen());
        unframedWait_.setSingleShot(true);
        unframedWait_.setInterval(maximumUnframedWait);
        connect(&unframedWait_, &QTimer::timeout, this, &WindowPlacer::settle);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (watched == window_ && type == QEvent::Show && stage_ == Stage::Unshown) {
            placeBeforeMapping();
        } else if (watched == window_->windowHandle() && type == QEvent::Expose &&
                   window_->windowHandle()->isExposed()) {
            if (stage_ == Stage::Unmapped) {
                stage_ = Stage::Settling;
                unframedWait_.start();
            }
            settle();
        } else if (watched == window_ && (type == QEvent::Move || type == QEvent::Resize)) {
            settle();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    enum class Stage : std::uint8_t { Unshown, Unmapped, Settling, Settled };
    static constexpr int maximumMoves = 3;
    // Window managers frame a window before they map it, or, started after it
    // was mapped, take it in at once; beyond this there is none.
    static constexpr std::chrono::milliseconds maximumUnframedWait{750};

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
        // its client area, if only by a border. Framing it moves, resizes or
        // maps the window anew, and each of those looks again.
        const bool framed =
            frame.contains(client) && (frame.top() < client.top() || frame.left() < client.left());
        if (!framed && unframedWait_.isActive()) {
            return;
        }
        unframedWait_.stop();
        const QPoint off = wanted(frame.size()) - frame.topLeft();
        if (off.isNull() || moves_ == maximumMoves) {
            stage_ = Stage::Settled;
            return;
        }
        asked_ = (moves_ == 0 ? window_->pos() : asked_) + off;
        ++moves_;
        window_->move(asked_);
    }

    QWidget* window_;
    QPoint place_;
    Stage stage_ = Stage::Unshown;
    QPoint asked_;
    int moves_ = 0;
    QTimer unframedWait_;
};

} // namespace

void placeOnScreen(QWidget* window, int leftTwips, int topTwips)
{
    if (!onWayland()) {
        new WindowPlacer(window, {pixels(leftTwips), pixels(topTwips)});
    }
}

} // namespace kadrelo::ui
