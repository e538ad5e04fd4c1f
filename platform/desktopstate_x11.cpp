// What an X11 window manager shows of a window. The toolkit hears when the
// window manager minimises a window (WM_STATE Iconic) or unmaps it, but a
// window manager that unmaps only the frame around it (i3 for its scratchpad
// and its other workspaces) says so by WM_STATE Withdrawn alone, which the
// toolkit does not take for a change; and a window on another workspace looks
// like one withdrawn but for its _NET_WM_DESKTOP.
#include "platform/desktopstate.h"

#include "platform/windowsystem.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QGuiApplication>
#include <QObject>
#include <QPointer>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <utility>

namespace kadrelo::platform {

namespace {

// ICCCM's WM_STATE values.
constexpr std::uint32_t withdrawnState = 0;
constexpr std::uint32_t iconicState = 3;
// _NET_WM_DESKTOP of a window on every workspace (and i3's for its scratchpad).
constexpr std::uint32_t allDesktops = 0xFFFFFFFF;

xcb_connection_t* connection()
{
    if (!onX11()) {
        return nullptr;
    }
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

struct FreeReply
{
    void operator()(void* reply) const { std::free(reply); } // NOLINT: xcb's replies are malloc'd
};
template <typename Reply> using ReplyPtr = std::unique_ptr<Reply, FreeReply>;

xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    const ReplyPtr<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(qstrlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

struct Atoms
{
    xcb_atom_t wmState = XCB_ATOM_NONE;
    xcb_atom_t wmDesktop = XCB_ATOM_NONE;
    xcb_atom_t currentDesktop = XCB_ATOM_NONE;
};

const Atoms& atoms(xcb_connection_t* c)
{
    static const Atoms found{atom(c, "WM_STATE"), atom(c, "_NET_WM_DESKTOP"),
                             atom(c, "_NET_CURRENT_DESKTOP")};
    return found;
}

// The first 32-bit value of a window's property, if it has one.
std::optional<std::uint32_t> cardinal(xcb_connection_t* c, xcb_window_t window, xcb_atom_t name)
{
    const ReplyPtr<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, name, XCB_GET_PROPERTY_TYPE_ANY, 0, 1), nullptr));
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4) {
        return std::nullopt;
    }
    return *static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
}

xcb_window_t rootOf(xcb_connection_t* c)
{
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    return screens.rem > 0 ? screens.data->root : xcb_window_t{XCB_WINDOW_NONE};
}

QWindow* windowWithId(xcb_window_t id)
{
    const auto windows = QGuiApplication::allWindows();
    const auto found = std::find_if(windows.begin(), windows.end(), [id](const QWindow* window) {
        return window->handle() != nullptr && window->winId() == id;
    });
    return found != windows.end() ? *found : nullptr;
}

// Passes the window manager's changes of a window's state and workspace on.
class StateWatcher final : public QObject, public QAbstractNativeEventFilter
{
public:
    StateWatcher(QObject* context, std::function<void(QWindow*)> changed)
        : QObject(context), changed_(std::move(changed))
    {
        qGuiApp->installNativeEventFilter(this);
    }
    ~StateWatcher() override { qGuiApp->removeNativeEventFilter(this); }
    StateWatcher(const StateWatcher&) = delete;
    StateWatcher& operator=(const StateWatcher&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* /*result*/) override
    {
        if (eventType != "xcb_generic_event_t") {
            return false;
        }
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & ~0x80) != XCB_PROPERTY_NOTIFY) {
            return false;
        }
        const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        xcb_connection_t* c = connection();
        if (c == nullptr) {
            return false;
        }
        const Atoms& names = atoms(c);
        if (notify->atom == names.wmState || notify->atom == names.wmDesktop) {
            // After the toolkit has heard of the same event.
            QPointer<QWindow> window = windowWithId(notify->window);
            if (window != nullptr) {
                QMetaObject::invokeMethod(
                    this,
                    [this, window] {
                        if (window != nullptr) {
                            changed_(window);
                        }
                    },
                    Qt::QueuedConnection);
            }
        }
        return false;
    }

private:
    std::function<void(QWindow*)> changed_;
};

} // namespace

DesktopState desktopState(const QWindow* window)
{
    xcb_connection_t* c = connection();
    if (c == nullptr || window == nullptr || window->handle() == nullptr) {
        return DesktopState::Unknown;
    }
    const auto id = static_cast<xcb_window_t>(window->winId());
    const ReplyPtr<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, id), nullptr));
    if (!attributes) {
        return DesktopState::Unknown;
    }
    if (attributes->map_state == XCB_MAP_STATE_VIEWABLE) {
        return DesktopState::Viewable;
    }
    const Atoms& names = atoms(c);
    const std::optional<std::uint32_t> desktop = cardinal(c, id, names.wmDesktop);
    const std::optional<std::uint32_t> current = cardinal(c, rootOf(c), names.currentDesktop);
    if (desktop && current && *desktop != allDesktops && *desktop != *current) {
        return DesktopState::Elsewhere;
    }
    const std::optional<std::uint32_t> state = cardinal(c, id, names.wmState);
    if (state && (*state == withdrawnState || *state == iconicState)) {
        return DesktopState::Hidden;
    }
    // Being mapped, or unmapped by the program itself: nothing the desktop did.
    return DesktopState::Unknown;
}

void watchDesktopState(QObject* context, const std::function<void(QWindow*)>& changed)
{
    if (connection() != nullptr) {
        new StateWatcher(context, changed);
    }
}

void forgetWorkspace(QWindow* window)
{
    xcb_connection_t* c = connection();
    if (c == nullptr || window == nullptr || window->handle() == nullptr) {
        return;
    }
    // A window mapped with _NET_WM_DESKTOP set opens on that workspace.
    xcb_delete_property(c, static_cast<xcb_window_t>(window->winId()), atoms(c).wmDesktop);
    xcb_flush(c);
}

} // namespace kadrelo::platform
