// Which of the toolkit's platforms the program starts on.
#pragma once

#include <QByteArray>

#include <functional>

namespace kadrelo::platform {

// Reads one environment variable; an unset variable reads as empty.
using EnvironmentReader = std::function<QByteArray(const char* name)>;

// The platform to ask the toolkit for, or empty to leave the choice to it.
//
// On GNOME's and KDE Plasma's Wayland sessions the program runs through
// Xwayland when an X display is there. There the desktop frames its windows
// with the title bars and buttons each window asks for, and puts them where
// they ask to be: mutter and KWin honour a window's wish for no close box and
// no minimise button, and KWin's Alt+F4 leaves a window without a close box
// open. Natively, mutter leaves the title bars to the toolkit, KWin gives every
// window a minimise and a close button whatever it asks for (no Wayland
// protocol asks otherwise), and both compositors place every window. Wayland
// stays the fallback should the X display not answer. A platform the player
// names in QT_QPA_PLATFORM always wins; so does one given with -platform on
// the command line, which the toolkit reads after the environment.
[[nodiscard]] QByteArray preferredPlatform(const EnvironmentReader& environment);

// Applies preferredPlatform() to this process's environment where the program
// runs on a Linux desktop (platformchoice_session.cpp), and asks X11 to send
// pictures over the connection rather than in shared memory, unless the player
// said otherwise; on Windows it does nothing (platformchoice_windows.cpp); in a
// browser, where there is nothing to choose, it readies the program for the
// page (platformchoice_wasm.cpp). Call it before the application object is
// made.
void choosePlatform();

// Takes the choice of drawing back out of the environment once the
// application object has read it, so that programs started from this one do
// not inherit it.
void forgetPlatformChoice();

// One line for the player when the toolkit could not start its platform: on a
// Linux desktop, which display could not be opened, or that none was named.
[[nodiscard]] QByteArray noDisplayMessage(const EnvironmentReader& environment);

} // namespace kadrelo::platform
