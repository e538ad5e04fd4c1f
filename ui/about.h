// The texts of the help menu: the instructions and the About message.
#pragma once

#include "core/notice.h"

#include <QString>

namespace kadrelo::ui {

// The five lines of the instructions window.
[[nodiscard]] QString instructionsText();

// The About message: the main window's caption, the version, and the credit.
[[nodiscard]] Notice aboutNotice();

} // namespace kadrelo::ui
