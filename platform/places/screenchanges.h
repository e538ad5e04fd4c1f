// Windows that stay within reach and whole when the screens change under them:
// a monitor that goes away, a desktop that shrinks, a monitor of another scale.
#pragma once

#include <QList>
#include <QPoint>
#include <QRect>

#include <optional>

class QWidget;

namespace kadrelo::platform {

// Where a frame goes once the monitors (their available areas in the virtual
// desktop) have changed: nowhere while every pixel of it is still on one of
// them, even across the edge of two; otherwise the top left corner of the
// least move that puts it wholly on one, which is the nearest. A frame larger
// than every monitor keeps its top left corner, and with it the title bar, on
// the nearest. No monitors: nowhere.
[[nodiscard]] std::optional<QPoint> keptOnMonitors(const QRect& frame,
                                                   const QList<QRect>& monitors);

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
