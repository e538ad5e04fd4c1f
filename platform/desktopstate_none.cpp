// Where the window system tells nothing more than the toolkit does.
#include "platform/desktopstate.h"

namespace kadrelo::platform {

DesktopState desktopState(const QWindow* /*window*/)
{
    return DesktopState::Unknown;
}

void watchDesktopState(QObject* /*context*/, const std::function<void(QWindow*)>& /*changed*/) {}

void forgetWorkspace(QWindow* /*window*/) {}

} // namespace kadrelo::platform
