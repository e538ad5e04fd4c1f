// The bell in a browser: a short tone through the page's Web Audio, as no
// system sound is within a page's reach. Browsers let a page sound only after
// the visitor has pressed or clicked something in it; a ring before that is
// silent.
#include "platform/bell/bell.h"

#include <emscripten.h>

namespace kadrelo::platform {

namespace {

// One audio context for the page, made at the first ring (which comes from a
// click or a key, so the browser lets it play) and resumed if the browser has
// suspended it since. A tenth of a second of 880 Hz, faded in and out so that
// it does not click. The body is JavaScript, which clang-format would take
// apart as C++.
// clang-format off
EM_JS(void, playTone, (), {
    const Context = globalThis.AudioContext || globalThis.webkitAudioContext;
    if (!Context) {
        return;
    }
    if (!globalThis.kadreloAudio) {
        globalThis.kadreloAudio = new Context();
    }
    const audio = globalThis.kadreloAudio;
    if (audio.state === 'suspended') {
        audio.resume();
    }
    const start = audio.currentTime;
    const tone = audio.createOscillator();
    const level = audio.createGain();
    tone.type = 'sine';
    tone.frequency.value = 880;
    level.gain.setValueAtTime(0, start);
    level.gain.linearRampToValueAtTime(0.2, start + 0.01);
    level.gain.setValueAtTime(0.2, start + 0.09);
    level.gain.linearRampToValueAtTime(0, start + 0.1);
    tone.connect(level).connect(audio.destination);
    tone.start(start);
    tone.stop(start + 0.1);
});
// clang-format on

} // namespace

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
    playTone();
}

} // namespace kadrelo::platform
