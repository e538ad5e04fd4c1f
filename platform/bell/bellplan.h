// How a beep is rung: the X bell, the sound theme's bell, or both.
#pragma once

#include <cstdint>
#include <optional>

namespace kadrelo::platform {

enum class BellWindowSystem : std::uint8_t { X11, Wayland, Other };

// The X server's own bell as XKB and the core keyboard controls tell it.
struct XBellControls
{
    // XKB's AudibleBell control. A desktop that handles the bell itself, with a
    // sound or a visual bell of its own, turns it off.
    bool audible = false;
    // The bell's volume in percent; 0 where the player turned the bell off.
    int percent = 0;
    // The window manager plays the X bell itself, at any volume and whatever
    // AudibleBell says: mutter (GNOME Shell) does, with the sound theme's bell
    // or its visual bell, and may leave AudibleBell on.
    bool windowManagerPlaysBell = false;
};

struct BellPlan
{
    bool ringXBell = false;
    bool playThemeBell = false;
};

// On X11 the X bell rings, for the desktop to turn into its sound or its
// visual bell, unless the player has set its volume to 0 (xset b off): then
// nothing rings, since a window manager that plays the X bell plays it at any
// volume. Where no desktop took the bell over (AudibleBell still on, and no
// window manager that plays it whatever AudibleBell says) only the X server
// rings it, which on Xwayland and on most machines is silent, so the sound
// theme's bell plays too. Controls that could not be read leave the X bell alone. Wayland has no
// bell: there only the sound theme's plays. Elsewhere the toolkit's beep rings.
[[nodiscard]] BellPlan planBell(BellWindowSystem system,
                                const std::optional<XBellControls>& controls);

} // namespace kadrelo::platform
