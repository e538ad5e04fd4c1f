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
};

struct BellPlan
{
    bool ringXBell = false;
    bool playThemeBell = false;
};

// On X11 the X bell always rings, for the desktop to turn into its sound or
// its visual bell. Where no desktop took it over (AudibleBell still on) only
// the X server rings it, which on Xwayland and on most machines is silent, so
// the sound theme's bell plays too, unless the player has set the volume to 0.
// Controls that could not be read leave the X bell alone. Wayland has no bell:
// there only the sound theme's plays. Elsewhere the toolkit's beep rings.
[[nodiscard]] BellPlan planBell(BellWindowSystem system,
                                const std::optional<XBellControls>& controls);

} // namespace kadrelo::platform
