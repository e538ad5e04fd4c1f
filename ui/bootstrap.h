// Starting the application as the program, the bench and the window tests do.
#pragma once

namespace kadrelo::ui {

// Readies the running QApplication for the program, once: its name, version
// and desktop entry as the desktop and the sound server see them; the
// Japanese faces (fonts.h), the style and the program icon (appearance.h), and
// what screen readers are told about the windows (accessibility.h), all before
// the first window is made; and an end that the program decides rather than
// its last window, since a hidden window is still loaded.
void bootstrapApplication();

} // namespace kadrelo::ui
