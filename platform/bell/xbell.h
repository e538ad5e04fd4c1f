// The X server's bell controls, read through the toolkit's X connection.
#pragma once

#include "platform/bell/bellplan.h"

#include <optional>

namespace kadrelo::platform {

// Empty where the program is not on X11 or the controls cannot be read.
[[nodiscard]] std::optional<XBellControls> readXBellControls();

} // namespace kadrelo::platform
