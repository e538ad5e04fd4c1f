// Where Japanese fonts come from when the system has none: on Linux the
// distribution's packages (fontsupply_packages.cpp), on Windows the fonts
// shipped in the program's folder (fontsupply_windows.cpp), in a browser the
// fonts the page loads (fontsupply_wasm.cpp).
#pragma once

#include <QStringList>

namespace kadrelo::platform {

// Makes the fonts shipped with the program available to it, where this system
// has them beside the program. The families of those added, under the names
// this system gives them; empty when none was.
QStringList addShippedFonts();

// Adds the *.ttf and *.otf files of a folder (fontsupply_folder.cpp, where the
// program ships fonts) and returns the families they add.
QStringList addFontsFromFolder(const QString& path);

// What to install when no font has Japanese, as the end of a sentence that
// standard error and the program's message both begin.
[[nodiscard]] const char* missingJapaneseFontAdvice();

} // namespace kadrelo::platform
