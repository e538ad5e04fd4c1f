// The bell in a browser: a short tone through the page's Web Audio, as no
// system sound is within a page's reach. Browsers let a page sound only after
// the visitor has pressed or clicked something in it; a ring before that is
// silent.
#include "platform/bell/bell.h"

// In page_wasm.js.
extern "C" void kadrelo_play_tone();

namespace kadrelo::platform {

// None in this build: the page's audio context lives on the JavaScript side.
struct Bell::SoundServer
{
};

Bell::Bell() = default;

Bell::~Bell() = default;

// A member, as the sound-server build's is, though this one needs no state.
// cppcheck-suppress functionStatic
void Bell::ring()
{
    kadrelo_play_tone();
}

} // namespace kadrelo::platform
