// A native window's outer frame as the player sees it, in the toolkit's
// coordinates: windowframe_toolkit.cpp takes the toolkit's word for it,
// windowframe_windows.cpp asks Windows (DWM) for it (CMake picks one).
#pragma once

#include <QRect>

class QWindow;

namespace kadrelo::platform {

[[nodiscard]] QRect outerFrame(const QWindow* window);

} // namespace kadrelo::platform
