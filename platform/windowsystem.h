// Which windowing system the program's windows are on.
#pragma once

namespace kadrelo::platform {

// Wayland, where a client cannot place its windows (the compositor does) and
// has no bell of its own; otherwise X11, or a platform that is neither.
[[nodiscard]] bool onWayland();

// X11, Xwayland included.
[[nodiscard]] bool onX11();

} // namespace kadrelo::platform
