// The training window's tie to the main window.
#pragma once

class QWidget;

namespace kadrelo::platform {

// Makes a window a secondary window of the main window: a dialog-type window
// transient for it, so that window managers keep it above the main window and
// minimise the two together (a child widget would be disabled along with the
// main window; on X11 Qt passes the tie on only for dialog-type windows), and
// kept in reach of the main window (inreach.h). Call it before the window is
// first shown.
void keepWithMainWindow(QWidget* window, QWidget* mainWindow);

} // namespace kadrelo::platform
