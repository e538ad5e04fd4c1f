// The bell as the toolkit rings it, for a build without libcanberra: the X
// bell on X11, the system's sound on Windows; nothing on Wayland.
#include "platform/bell/bell.h"

#include <QApplication>

namespace kadrelo::platform {

// None in this build.
struct Bell::SoundServer
{
};

Bell::Bell() = default;

Bell::~Bell() = default;

// A member, as the sound-server build's is, though this one needs no state.
// cppcheck-suppress functionStatic
void Bell::ring()
{
    QApplication::beep();
}

} // namespace kadrelo::platform
