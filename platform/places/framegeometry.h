// The geometry of window places: where a frame goes on the screens it may be
// on. Plain rectangles, in the virtual desktop's logical pixels.
#pragma once

#include <QList>
#include <QPoint>
#include <QRect>

#include <optional>

namespace kadrelo::platform {

// Where a frame goes when it is moved the least that puts it wholly inside an
// area; a frame larger than the area keeps its top left corner, and with it the
// title bar, inside.
[[nodiscard]] QPoint keptOnScreen(const QRect& frame, const QRect& area);

// Which of the screens (their areas in the virtual desktop) a window is placed
// on: the primary one when there is no main window to go by; otherwise the one
// that holds the main window's centre, or the one nearest to it when the centre
// lies off every screen, the primary one first among equals.
[[nodiscard]] qsizetype placingScreen(const QList<QRect>& screens, qsizetype primary,
                                      std::optional<QPoint> mainCentre);

// Where a frame goes once the monitors (their available areas in the virtual
// desktop) have changed: nowhere while every pixel of it is still on one of
// them, even across the edge of two; otherwise the top left corner of the
// least move that puts it wholly on one, which is the nearest. A frame larger
// than every monitor keeps its top left corner, and with it the title bar, on
// the nearest. No monitors: nowhere.
[[nodiscard]] std::optional<QPoint> keptOnMonitors(const QRect& frame,
                                                   const QList<QRect>& monitors);

} // namespace kadrelo::platform
