// In a browser there is one platform, the page's. Its windows are drawn into
// the page, where a native child window would stay undrawn: a window whose
// native handle is asked for (to tie a notice to its main window) must not
// turn its siblings, the main window's controls, into native windows too. And
// a program that ends leaves the page as it was, so the page is told.
#include "platform/platformchoice.h"

#include <QCoreApplication>

// In page_wasm.js.
extern "C" void kadrelo_tell_page_ended();

namespace kadrelo::platform {

namespace {

void watchForTheEnd()
{
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { kadrelo_tell_page_ended(); });
}

// Run as the application object is made.
Q_COREAPP_STARTUP_FUNCTION(watchForTheEnd)

} // namespace

void choosePlatform()
{
    QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
}

void forgetPlatformChoice() {}

QByteArray noDisplayMessage(const EnvironmentReader& /*environment*/)
{
    return "kadrelo: cannot start the user interface\n";
}

} // namespace kadrelo::platform
