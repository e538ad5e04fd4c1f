// A native window's outer frame as the player sees it, in the toolkit's
// coordinates: outerframe_toolkit.cpp takes the toolkit's word for it,
// outerframe_windows.cpp asks Windows (CMake picks one).
#pragma once

#include <QRect>

class QWindow;

namespace kadrelo::platform {

[[nodiscard]] QRect outerFrame(const QWindow* window);

} // namespace kadrelo::platform
