// The desktop's bell, rung as the build can: bell_canberra.cpp where
// libcanberra is found, bell_windows.cpp on Windows, bell_wasm.cpp in a
// browser, bell_toolkit.cpp elsewhere (CMake picks one).
#pragma once

#include <memory>

namespace kadrelo::platform {

class Bell final
{
public:
    Bell();
    ~Bell();
    Bell(const Bell&) = delete;
    Bell& operator=(const Bell&) = delete;

    // The system's default sound.
    void ring();

private:
    // The connection to the sound server, in a build that has one.
    struct SoundServer;
    std::unique_ptr<SoundServer> soundServer_;
};

} // namespace kadrelo::platform
