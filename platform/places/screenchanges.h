// Windows that stay within reach and whole when the screens change under them:
// a monitor that goes away, a desktop that shrinks, a monitor of another scale.
#pragma once

class QWidget;

namespace kadrelo::platform {

// Keeps a window whole and within reach while the screens change: when a
// monitor goes away or changes its geometry, or the virtual desktop shrinks,
// a frame that is no longer wholly on the monitors is moved the least that
// puts it wholly on the nearest one, also where the window manager moved it
// first; a window hidden meanwhile is looked at when it is shown again. A
// window that moves to a monitor of another scale takes its fixed size at
// that scale at once. Where the windowing system places windows itself
// (Wayland), it does nothing.
void followScreenChanges(QWidget* window);

} // namespace kadrelo::platform
