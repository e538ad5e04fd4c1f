// Starting the application as the program, the bench and the window tests do.
#pragma once

namespace kadrelo::ui {

// Readies the running QApplication for the program: its name, version and
// desktop entry as the desktop and the sound server see them, the widget layer
// (widgetlayer.h), and an end that the program decides rather than its last
// window, since a hidden window is still loaded.
void bootstrapApplication();

} // namespace kadrelo::ui
