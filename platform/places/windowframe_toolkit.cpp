// The frame as the toolkit's platform reports it: on X11 the window manager's
// own frame.
#include "platform/places/windowframe.h"

#include <QWindow>

namespace kadrelo::platform {

QRect outerFrame(const QWindow* window)
{
    return window->frameGeometry();
}

} // namespace kadrelo::platform
