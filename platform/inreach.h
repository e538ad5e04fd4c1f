// Every window of the program within the player's reach: a window brought to
// the front comes back from wherever the desktop put it, and a window that
// stands before the others (the training window, a notice) is never left out
// of view behind a main window that takes no input.
#pragma once

class QWidget;

namespace kadrelo::platform {

// Shows a window and brings it to the front, back from minimised. On X11 the
// window manager says when it minimises a window and restores it when asked.
// A Wayland compositor says neither, nor restores a window on request: there a
// shown window that is not the one with the focus may be minimised, or hidden
// along with another, and only a window mapped anew comes back for sure. A
// window shown but out of view for no reason told, on any platform, is mapped
// anew as well.
void bringToFront(QWidget* window);

// While a window is shown but out of view, whether the desktop minimised it
// or hid it, it comes back to the front as soon as the player reaches for the
// main window (activates it, or clicks it although it is disabled), and only
// then: a window sent to another workspace, a desktop shown, a program
// minimised a window at a time are the player's doing. Where the window
// manager says it minimised the window while the main window is hidden, and
// nothing else is left to reach for, it comes back at once. Both minimised
// together stay so. While it is in view, the player reaching for the main
// window activates it instead, so that the keys go to it (except on Wayland,
// where a client cannot take the focus).
void keepInReachOfMainWindow(QWidget* window, QWidget* mainWindow);

// A notice that blocks every other window of the program comes back to the
// front the same way as a window kept in reach of the main window, when the player reaches for any
// of the windows it blocks.
void keepNoticeInReach(QWidget* notice);

} // namespace kadrelo::platform
