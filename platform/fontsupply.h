// Where Japanese fonts come from when the system has none: on Linux the
// distribution's packages (fontsupply_packages.cpp), on Windows the fonts
// shipped in the program's folder (fontsupply_windows.cpp), in a browser the
// fonts the page loads (fontsupply_wasm.cpp).
#pragma once

namespace kadrelo::platform {

// Makes the fonts shipped with the program available to it, where this system
// has them beside the program. Whether any was added.
bool addShippedFonts();

// One line for standard error when no font has Japanese: what to install.
[[nodiscard]] const char* missingJapaneseFontAdvice();

} // namespace kadrelo::platform
