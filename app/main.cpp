// Kadrelo: stop the hidden stopwatch at exactly three seconds.
#include "platform/platformchoice.h"
#include "ui/bootstrap.h"
#include "ui/desktop.h"
#include "ui/program.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

// What the toolkit says while it starts is held back: if it cannot start (no
// display to open), one plain line says so instead of a page of plugin text and
// a core dump; if it can, the messages are passed on as they came.
std::vector<std::pair<QtMsgType, QString>> startupMessages;

void holdBackStartupMessage(QtMsgType type, const QMessageLogContext& /*context*/,
                            const QString& message)
{
    if (type == QtFatalMsg) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
        // X11 or Wayland: say which display could not be opened.
        const QByteArray display = qgetenv("DISPLAY");
        const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
        if (display.isEmpty() && wayland.isEmpty()) {
            std::fputs(
                "kadrelo: cannot open a display: neither DISPLAY nor WAYLAND_DISPLAY is set\n",
                stderr);
        } else {
            std::fprintf(stderr, "kadrelo: cannot open the display %s\n",
                         (display.isEmpty() ? wayland : display).constData());
        }
#else
        std::fputs("kadrelo: cannot start the user interface\n", stderr);
#endif
        std::_Exit(EXIT_FAILURE);
    }
    startupMessages.emplace_back(type, message);
}

void passOnStartupMessages()
{
    for (const auto& [type, message] : std::exchange(startupMessages, {})) {
        switch (type) {
        case QtDebugMsg:
            qDebug("%s", qUtf8Printable(message));
            break;
        case QtInfoMsg:
            qInfo("%s", qUtf8Printable(message));
            break;
        default:
            qWarning("%s", qUtf8Printable(message));
            break;
        }
    }
}

} // namespace

int main(int argc, char* argv[])
{
    kadrelo::platform::choosePlatform();
    const QtMessageHandler previous = qInstallMessageHandler(holdBackStartupMessage);
    QApplication application(argc, argv);
    kadrelo::platform::forgetPlatformChoice();
    qInstallMessageHandler(previous);
    passOnStartupMessages();

    kadrelo::ui::bootstrapApplication();

    kadrelo::ui::QtDesktop desktop;
    kadrelo::ui::Program program(desktop);
    program.start();
    return QApplication::exec();
}
