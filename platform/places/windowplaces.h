// Where the windows go: each frame at its place on its screen and kept on it.
#pragma once

#include <QList>
#include <QPoint>
#include <QRect>

#include <optional>

class QWidget;

namespace kadrelo::platform {

// Puts a window's outer frame at a place (in logical pixels) measured from the
// top left of a screen when the window is first shown, moved the least that keeps the frame
// wholly within the screen's available area. Its size stays as it is. The
// screen is the primary one for the main window; for a secondary window, given
// the main window, the one that holds the main window's frame's centre at that
// moment. Where the windowing system places windows itself (Wayland), it does
// nothing.
void placeOnScreen(QWidget* window, QPoint place, const QWidget* mainWindow = nullptr);

// Which of the screens (their areas in the virtual desktop) a window is placed
// on: the primary one when there is no main window to go by; otherwise the one
// that holds the main window's centre, or the one nearest to it when the centre
// lies off every screen, the primary one first among equals.
[[nodiscard]] qsizetype placingScreen(const QList<QRect>& screens, qsizetype primary,
                                      std::optional<QPoint> mainCentre);

// Keeps a dialog that the toolkit centres over its parent window wholly on the
// screen that holds the parent's centre when the dialog is shown, moved the
// least. (The toolkit keeps it on the screen where it last saw the parent,
// which for a parent dragged across the edge of two screens may be the other
// one, and lets the frame's right and bottom edges overrun.) Call it before
// the dialog is first shown; a dialog without a parent is left to the toolkit.
void keepOnParentsScreen(QWidget* dialog);

// Where a frame goes when it is moved the least that puts it wholly inside an
// area; a frame larger than the area keeps its top left corner, and with it the
// title bar, inside.
[[nodiscard]] QPoint keptOnScreen(const QRect& frame, const QRect& area);

} // namespace kadrelo::platform
