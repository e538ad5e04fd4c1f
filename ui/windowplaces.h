// Where the windows go: each frame at its place on its screen and kept on it.
#pragma once

#include <QPoint>
#include <QRect>

class QWidget;

namespace kadrelo::ui {

// Puts a window's outer frame at a place measured from the top left of its
// screen when the window is first shown, moved the least that keeps the frame
// wholly within the screen's available area. Its size stays as it is. Where
// the windowing system places windows itself (Wayland), it does nothing.
void placeOnScreen(QWidget* window, int leftTwips, int topTwips);

// Where a frame goes when it is moved the least that puts it wholly inside an
// area; a frame larger than the area keeps its top left corner, and with it the
// title bar, inside.
[[nodiscard]] QPoint keptOnScreen(const QRect& frame, const QRect& area);

} // namespace kadrelo::ui
