// What the desktop shows of a window, beyond what the toolkit tells: a tiling
// window manager may take a window out of view without minimising it (into a
// scratchpad), or leave it on a workspace the player is not on.
#pragma once

#include <cstdint>
#include <functional>

class QObject;
class QWindow;

namespace kadrelo::platform {

enum class DesktopState : std::uint8_t {
    Unknown,   // the window system does not say (Wayland, Windows, offscreen)
    Viewable,  // on screen, frame and all (though maybe covered)
    Elsewhere, // on another workspace, which the player can switch to
    Hidden,    // out of view where the player is: minimised, or withdrawn
               // into a scratchpad that no task bar shows
};

// The window manager's view of one of the program's shown windows (on X11:
// whether it and its frame are mapped, its WM_STATE, its _NET_WM_DESKTOP
// against the current one).
[[nodiscard]] DesktopState desktopState(const QWindow* window);

// Calls `changed` with the window, from the event loop, whenever the window
// manager changes what it shows of a window of the program; where the window
// system does not tell, never. It lasts as long as `context`.
void watchDesktopState(QObject* context, const std::function<void(QWindow*)>& changed);

// Makes a window that is about to be mapped anew open where the player is,
// not on the workspace it was last on.
void forgetWorkspace(QWindow* window);

} // namespace kadrelo::platform
