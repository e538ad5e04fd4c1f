// The box a notice is shown in.
#pragma once

#include "core/notice.h"

namespace kadrelo::ui {

// Shows a notice in a message box modal to the whole program, over the active
// window, and returns once the player has dismissed it.
void showNotice(const Notice& notice);

} // namespace kadrelo::ui
