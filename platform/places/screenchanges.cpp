// Following the screens as they change: frames brought back onto the monitors
// that remain, and fixed sizes kept at each monitor's scale.
#include "platform/places/screenchanges.h"

#include "platform/places/framegeometry.h"
#include "platform/windowsystem.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QRegion>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <limits>
#include <numeric>

namespace kadrelo::platform {

namespace {

// Follows one window through the changes of the screens. Qt tells of a
// monitor added or gone and of each monitor's geometry and available area;
// the window manager, told of the same change, may move the window itself
// (openbox moves a window on a monitor that went away so that only a corner
// of it stays on another), and after the program did. So after each change
// the frame is looked at at once and again at every move or resize the
// window system reports, for as long as the window manager may still be
// answering the change; a move of the program's own is asked for at most a
// few times for each change, so that a window manager of other views is
// never fought.
class ScreenFollower final : public QObject
{
public:
    explicit ScreenFollower(QWidget* window) : QObject(window), window_(window)
    {
        window->installEventFilter(this);
        const auto follow = [this](const QScreen* screen) {
            connect(screen, &QScreen::geometryChanged, this, &ScreenFollower::screensChanged);
            connect(screen, &QScreen::availableGeometryChanged, this,
                    &ScreenFollower::screensChanged);
        };
        connect(qGuiApp, &QGuiApplication::screenAdded, this, [this, follow](QScreen* screen) {
            follow(screen);
            screensChanged();
        });
        connect(qGuiApp, &QGuiApplication::screenRemoved, this, &ScreenFollower::screensChanged);
        const auto screens = QGuiApplication::screens();
        for (const QScreen* screen : screens) {
            follow(screen);
        }
        answering_.setSingleShot(true);
        answering_.setInterval(answeringTime);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (watched == window_ && type == QEvent::Show) {
            watchNativeWindow();
        } else if (watched == window_->windowHandle()) {
            if (type == QEvent::Expose && hiddenThroughChange_ &&
                window_->windowHandle()->isExposed()) {
                hiddenThroughChange_ = false;
                screensChanged();
            } else if ((type == QEvent::Move || type == QEvent::Resize) && answering_.isActive()) {
                // What the window system reports, the window manager's moves among them.
                keepOnMonitors();
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // How long a window manager takes to answer a change of the screens, at most.
    static constexpr std::chrono::milliseconds answeringTime{2000};
    static constexpr int maximumMoves = 3;

    void watchNativeWindow()
    {
        QWindow* handle = window_->windowHandle();
        if (handle == nullptr || handle == watched_) {
            return;
        }
        watched_ = handle;
        scale_ = handle->devicePixelRatio();
        handle->installEventFilter(this);
        connect(handle, &QWindow::screenChanged, this, &ScreenFollower::screenChanged);
    }

    void screensChanged()
    {
        if (!window_->isVisible() || window_->isMinimized() || watched_ == nullptr ||
            watched_ != window_->windowHandle()) {
            hiddenThroughChange_ = true;
            return;
        }
        if (!answering_.isActive()) {
            // Where the player had it: Qt tells of the change before the
            // window system reports what the window manager did about it.
            moves_ = 0;
            before_ = window_->windowHandle()->frameGeometry();
        }
        answering_.start();
        // Once Qt has finished telling of the change: a monitor that goes
        // away is told of before its windows are given another screen.
        QTimer::singleShot(0, this, &ScreenFollower::keepOnMonitors);
    }

    void keepOnMonitors()
    {
        QWindow* handle = window_->windowHandle();
        if (handle == nullptr || !window_->isVisible() || moves_ == maximumMoves) {
            return;
        }
        const auto screens = QGuiApplication::screens();
        QList<QRect> monitors(screens.size());
        std::transform(screens.cbegin(), screens.cend(), monitors.begin(),
                       [](const QScreen* screen) { return screen->availableGeometry(); });
        // The native window's own view of its frame, as the window system
        // last reported it.
        const QRect frame = handle->frameGeometry();
        // The least move from where the player had it, rather than from where
        // the window manager may have pushed it since (openbox, pushing a
        // window off a monitor that went away, can also lift it by its title
        // bar's height).
        std::optional<QPoint> frameAt =
            keptOnMonitors(QRect(before_.topLeft(), frame.size()), monitors);
        if (!frameAt) {
            frameAt = keptOnMonitors(frame, monitors);
        }
        if (!frameAt || *frameAt == frame.topLeft()) {
            return;
        }
        ++moves_;
        handle->setPosition(*frameAt + (handle->geometry().topLeft() - frame.topLeft()));
    }

    // Qt keeps the window's size in the window system's pixels when it moves
    // to a monitor of another scale, and lays it out again at the new scale:
    // at twice the scale the controls would overrun a window half as large
    // as it should be. A window of fixed size is given its size anew, and the
    // window manager the bounds of that size at the new scale.
    void screenChanged()
    {
        QWindow* handle = window_->windowHandle();
        if (handle == nullptr || qFuzzyCompare(handle->devicePixelRatio(), scale_)) {
            return;
        }
        scale_ = handle->devicePixelRatio();
        const QSize fixed = window_->minimumSize();
        if (fixed.isEmpty() || fixed != window_->maximumSize()) {
            return;
        }
        // The window keeps its bounds unless they change: let go of them first.
        handle->setMinimumSize(QSize());
        handle->setMaximumSize(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
        handle->resize(fixed);
        handle->setMinimumSize(fixed);
        handle->setMaximumSize(fixed);
    }

    QWidget* window_;
    QPointer<QWindow> watched_;
    qreal scale_ = 1.0;
    QRect before_; // the frame before the change being answered
    bool hiddenThroughChange_ = false;
    int moves_ = 0;
    QTimer answering_;
};

} // namespace

void followScreenChanges(QWidget* window)
{
    if (!onWayland()) {
        new ScreenFollower(window);
    }
}

} // namespace kadrelo::platform
