// Where the windows go: each frame at its place on its screen and kept on it.
#pragma once

#include <QPoint>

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

// Keeps a dialog that the toolkit centres over its parent window wholly on the
// screen that holds the parent's centre when the dialog is shown, moved the
// least. (The toolkit keeps it on the screen where it last saw the parent,
// which for a parent dragged across the edge of two screens may be the other
// one, and lets the frame's right and bottom edges overrun.) Call it before
// the dialog is first shown; a dialog without a parent is left to the toolkit.
void keepOnParentsScreen(QWidget* dialog);

} // namespace kadrelo::platform
