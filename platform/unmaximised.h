// Windows whose size is fixed stay out of the maximised state.
#pragma once

class QWidget;

namespace kadrelo::platform {

// The window's size is fixed for the compositor too, but mutter still
// maximises such a window when asked from the toolkit's own title bar on
// Wayland (it keeps its size and jumps to the top left corner). Whenever the
// window becomes maximised, whoever asked, it is put back to its normal state,
// and so to its place. Creates the window's native window.
void keepUnmaximised(QWidget* window);

} // namespace kadrelo::platform
