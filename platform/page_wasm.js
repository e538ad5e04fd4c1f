// The page's side of the browser backends (*_wasm.cpp): JavaScript that
// Emscripten links into the program, called from C++ by these names.
addToLibrary({
  // platformchoice_wasm.cpp: the page puts its closing words in the
  // program's place.
  kadrelo_tell_page_ended: () => {
    dispatchEvent(new Event("kadrelo-ended"));
  },

  // bell/bell_wasm.cpp: one audio context for the page, made at the first
  // ring (which comes from a click or a key, so the browser lets it play) and
  // resumed if the browser has suspended it since; a tenth of a second of
  // 880 Hz, faded in and out so that it does not click.
  kadrelo_play_tone: () => {
    const Context = globalThis.AudioContext || globalThis.webkitAudioContext;
    if (!Context) {
      return;
    }
    if (!globalThis.kadreloAudio) {
      globalThis.kadreloAudio = new Context();
    }
    const audio = globalThis.kadreloAudio;
    if (audio.state === "suspended") {
      audio.resume();
    }
    const start = audio.currentTime;
    const tone = audio.createOscillator();
    const level = audio.createGain();
    tone.type = "sine";
    tone.frequency.value = 880;
    level.gain.setValueAtTime(0, start);
    level.gain.linearRampToValueAtTime(0.2, start + 0.01);
    level.gain.setValueAtTime(0.2, start + 0.09);
    level.gain.linearRampToValueAtTime(0, start + 0.1);
    tone.connect(level).connect(audio.destination);
    tone.start(start);
    tone.stop(start + 0.1);
  },
});
