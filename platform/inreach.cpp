// Bringing windows to the front, and the guard that brings a window standing
// before the others back when the player reaches for one of those behind it.
#include "platform/inreach.h"

#include "platform/desktopstate.h"
#include "platform/windowsystem.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <utility>

namespace kadrelo::platform {

namespace {

// Taken out of view by the desktop without a word to the toolkit: into a
// scratchpad, or left on another workspace.
bool takenAway(const QWindow* handle)
{
    const DesktopState state = desktopState(handle);
    return state == DesktopState::Hidden || state == DesktopState::Elsewhere;
}

// On screen as far as the program can tell: not minimised, drawn, and not
// taken away by the desktop.
bool inView(const QWidget* window)
{
    const QWindow* handle = window->windowHandle();
    return window->isVisible() && !window->isMinimized() && handle != nullptr &&
           handle->isExposed() && !takenAway(handle);
}

// Shown, yet possibly nowhere on screen without the program having been told.
bool mayBeOutOfView(const QWidget* window)
{
    const QWindow* handle = window->windowHandle();
    if (!window->isVisible() || handle == nullptr) {
        return false;
    }
    if (onWayland()) {
        // Minimised by the toolkit's own title-bar button, which the toolkit
        // knows of, yet may still hold the focus it had.
        return QGuiApplication::focusWindow() != handle || window->isMinimized();
    }
    return !window->isMinimized() && (!handle->isExposed() || takenAway(handle));
}

// How long a window brought to the front may take to become the active one
// before the desktop is asked to draw the player's attention to it instead.
constexpr std::chrono::milliseconds activationTime{1000};

// Brings a window back when the player reaches for one of the windows behind
// it: the main window for the training window, every other window for a
// notice. A window is reached for when it is clicked (a disabled window still
// hears of its clicks; one blocked by a notice does not) or activated. Focus
// passed to it straight from the guarded window is the window manager handing
// the focus on as it minimises the window, or sends it to another workspace
// or a scratchpad, at the player's word, unless the guarded window is still in
// view then: the player activated the window behind from its title bar, its
// close box or a task bar, and the keys go back to the guarded window. Wayland
// does not tell which of the two it was: there such a pass is no reach. For a
// notice, which blocks every window, it always is. X11 says that a window left the
// view before the reach, and there a reach brings the window back only if it
// is out of view at that moment.
// Elsewhere the window being minimised or hidden shows only a moment later,
// when it is no longer exposed, so each reach is checked a little after, and
// again when the window loses its exposure; the window comes back only if it
// is out of view then. The reach is answered either way: its mark goes once
// the window is brought back or seen in view, so that a later loss of view,
// which is the player's doing, brings nothing back. A window minimised while
// no window behind it is shown would leave the player nothing to reach for,
// and a notice blocks every other window: those come back at once, and so do
// they when the desktop withdraws them into a scratchpad (X11 tells), or stops
// drawing them (Wayland, where a redraw now and then tells while nothing
// behind is shown). A window minimised or taken away along with a window
// behind it (the program minimised as a whole) stays so, and one on another
// workspace is left there unless it is a notice.
class ReachGuard final : public QObject
{
public:
    // A null main window: every other window of the program is behind.
    ReachGuard(QWidget* window, QWidget* mainWindow)
        : QObject(window), window_(window), main_(mainWindow), everyOther_(mainWindow == nullptr)
    {
        qApp->installEventFilter(this);
        connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &ReachGuard::focusMoved);
        lastFocus_ = QGuiApplication::focusWindow();
        check_.setSingleShot(true);
        check_.setInterval(std::chrono::milliseconds(250));
        connect(&check_, &QTimer::timeout, this, &ReachGuard::bringBackIfOutOfView);
        watchDesktopState(this, [this](const QWindow* changed) { desktopChanged(changed); });
        if (onWayland() && !everyOther_) {
            redraw_.setInterval(aloneRedrawInterval);
            connect(&redraw_, &QTimer::timeout, this, &ReachGuard::redrawWhileAlone);
            redraw_.start();
        }
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::WindowStateChange:
            // On X11 the window manager says that it minimised the window.
            if (watched == window_ && window_->isMinimized() &&
                (everyOther_ || !anyBehindShown())) {
                reached();
            }
            break;
        case QEvent::Expose:
            if (watched == window_->windowHandle() && !window_->windowHandle()->isExposed()) {
                if (!reached_ && onWayland() && window_->isVisible() && alone()) {
                    // No longer drawn with nothing behind it to reach for.
                    reachedAlone();
                }
                if (reached_) {
                    check_.start();
                }
            }
            break;
        case QEvent::MouseButtonPress:
            if (isBehind(watched)) {
                clicked_ = true;
                reached();
            }
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void focusMoved(QWindow* now)
    {
        const bool passedOn = lastFocus_ != nullptr && lastFocus_ == window_->windowHandle();
        lastFocus_ = now;
        if (!isBehindWindow(widgetOf(now))) {
            return;
        }
        if (passedOn && !everyOther_ && (onWayland() || !inView(window_))) {
            return;
        }
        reached();
    }

    // Nothing behind the window is shown for the player to reach for: the
    // main window hidden for training; for a notice, always.
    [[nodiscard]] bool alone() const { return everyOther_ || !anyBehindShown(); }

    void reachedAlone()
    {
        reached();
        alone_ = true;
        redrawsLeft_ = 0;
    }

    // The desktop withdrew the window into a scratchpad, or left it on another
    // workspace, without minimising it (which the toolkit hears of).
    void desktopChanged(const QWindow* changed)
    {
        if (changed != window_->windowHandle() || !window_->isVisible() || window_->isMinimized() ||
            !alone()) {
            return;
        }
        const DesktopState state = desktopState(changed);
        if (state == DesktopState::Hidden || (everyOther_ && state == DesktopState::Elsewhere)) {
            reachedAlone();
        }
    }

    // On Wayland only a frame that the compositor does not take tells that
    // the window is out of view; while nothing else of the program is shown
    // and the player is not at the window, it draws itself now and then to
    // learn it.
    void redrawWhileAlone()
    {
        const QWindow* handle = window_->windowHandle();
        if (!reached_ && window_->isVisible() && alone() && handle != nullptr &&
            handle->isExposed() && QGuiApplication::focusWindow() != handle) {
            window_->update();
        }
    }

    void reached()
    {
        // X11 says when a window leaves the view, before the reach that
        // follows: one still in view at the reach that goes out of view after
        // it went on the player's word.
        inViewAtReach_ = onX11() && inView(window_);
        reached_ = true;
        redrawsLeft_ = maximumRedraws;
        // A window that draws nothing new never learns that it is no longer
        // drawn: on Wayland only a frame that the compositor does not take
        // tells. So there it draws itself again. (X11 says so when it unmaps it.)
        if (onWayland()) {
            window_->update();
        }
        check_.start();
    }

    [[nodiscard]] bool isBehindWindow(const QWidget* topLevel) const
    {
        if (topLevel == nullptr || topLevel == window_ || !topLevel->isVisible()) {
            return false;
        }
        return everyOther_ ? topLevel->isWindow() : topLevel == main_;
    }

    // The watched object is one of the windows behind, or lies in one.
    [[nodiscard]] bool isBehind(const QObject* watched) const
    {
        if (const auto* widget = qobject_cast<const QWidget*>(watched)) {
            return isBehindWindow(widget->window());
        }
        if (const auto* handle = qobject_cast<const QWindow*>(watched)) {
            return isBehindWindow(widgetOf(handle));
        }
        return false;
    }

    [[nodiscard]] static QWidget* widgetOf(const QWindow* handle)
    {
        if (handle == nullptr) {
            return nullptr;
        }
        const auto windows = QApplication::topLevelWidgets();
        const auto found = std::find_if(windows.begin(), windows.end(), [handle](const QWidget* w) {
            return w->windowHandle() == handle;
        });
        return found != windows.end() ? *found : nullptr;
    }

    // The player is at a window behind: it has the focus, and it is not minimised.
    [[nodiscard]] bool playerIsBehind() const
    {
        const QWidget* focused = widgetOf(QGuiApplication::focusWindow());
        return isBehindWindow(focused) && !focused->isMinimized();
    }

    // Some window behind is shown, and so can be reached for.
    [[nodiscard]] bool anyBehindShown() const
    {
        const auto windows = QApplication::topLevelWidgets();
        return std::any_of(windows.begin(), windows.end(),
                           [this](const QWidget* w) { return isBehindWindow(w); });
    }

    // Some window behind is minimised too: the desktop minimised the program.
    [[nodiscard]] bool behindMinimised() const
    {
        const auto windows = QApplication::topLevelWidgets();
        return std::any_of(windows.begin(), windows.end(), [this](const QWidget* w) {
            return isBehindWindow(w) && w->isMinimized();
        });
    }

    // Some window behind is shown but out of view too: the desktop took the
    // program away as a whole (KWin minimises a notice's main window with it,
    // which a Wayland client is not told), and the player brings it back.
    [[nodiscard]] bool behindOutOfView() const
    {
        const auto windows = QApplication::topLevelWidgets();
        return std::any_of(windows.begin(), windows.end(),
                           [this](const QWidget* w) { return isBehindWindow(w) && !inView(w); });
    }

    void bringBackIfOutOfView()
    {
        const bool clicked = std::exchange(clicked_, false);
        const bool leftAlone = std::exchange(alone_, false) && alone() && !behindOutOfView();
        if (!reached_ || !window_->isVisible()) {
            reached_ = false;
            return;
        }
        if (inView(window_)) {
            // In view, but the player is at the window behind, which takes no
            // keys: they go to this one. (A Wayland client cannot take the
            // focus for itself.)
            if (!onWayland() && playerIsBehind()) {
                window_->activateWindow();
            }
            // On Wayland the frame drawn at the reach may still have been
            // taken, while the compositor was minimising the window; a few
            // more frames, a check apart, tell whether it still is drawn.
            if (onWayland() && redrawsLeft_ > 0) {
                --redrawsLeft_;
                clicked_ = clicked;
                alone_ = leftAlone;
                window_->update();
                check_.start();
                return;
            }
            reached_ = false;
            return;
        }
        // Out of view since before the reach, and minimised alone, or taken
        // away where that leaves nothing else to reach for, or out of view
        // while the player is at a window behind it or has just clicked one.
        reached_ = false;
        const bool minimisedAlone = window_->isMinimized() && !behindMinimised();
        if (!inViewAtReach_ && (minimisedAlone || leftAlone || playerIsBehind() || clicked)) {
            bringToFront(window_);
        }
    }

    QWidget* window_;
    QPointer<QWidget> main_;
    bool everyOther_;
    static constexpr int maximumRedraws = 6;
    static constexpr std::chrono::milliseconds aloneRedrawInterval{1000};
    bool reached_ = false;
    bool alone_ = false; // the reach is the desktop's taking away of a window left alone
    bool inViewAtReach_ = false;
    bool clicked_ = false;
    int redrawsLeft_ = 0;
    QPointer<QWindow> lastFocus_;
    QTimer check_;
    QTimer redraw_;
};

} // namespace

void bringToFront(QWidget* window)
{
    const bool outOfView = mayBeOutOfView(window);
    const bool comingBack = outOfView || window->isMinimized();
    if (outOfView) {
        // Mapped anew, where the player is.
        window->hide();
        forgetWorkspace(window->windowHandle());
    }
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    // Not show(), which a platform may turn into full screen for a plain
    // window, as a browser's does: the window keeps the size its layout gives.
    window->setVisible(true);
    window->raise();
    window->activateWindow();
    // A window brought back that the desktop does not raise on the program's
    // word (a focus-stealing guard) is still marked urgent. A window shown
    // for the first time, or after the program hid it, is left to the desktop.
    if (comingBack) {
        QTimer::singleShot(activationTime, window, [window] {
            if (window->isVisible() && !window->isActiveWindow()) {
                QApplication::alert(window);
            }
        });
    }
}

void keepInReachOfMainWindow(QWidget* window, QWidget* mainWindow)
{
    new ReachGuard(window, mainWindow);
}

void keepNoticeInReach(QWidget* notice)
{
    new ReachGuard(notice, nullptr);
}

} // namespace kadrelo::platform
