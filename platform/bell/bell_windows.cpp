// The bell on Windows: the system's default sound, as the sound scheme sets it.
#include "platform/bell/bell.h"

#include <windows.h>

namespace kadrelo::platform {

// None on Windows: the system plays the sound.
struct Bell::SoundServer
{
};

Bell::Bell() = default;

Bell::~Bell() = default;

// A member, as the sound-server build's is, though this one needs no state.
// cppcheck-suppress functionStatic
void Bell::ring()
{
    MessageBeep(MB_OK);
}

} // namespace kadrelo::platform
