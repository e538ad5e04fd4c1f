// Kadrelo: stop the hidden stopwatch at exactly three seconds.
#include "platform/platformchoice.h"
#include "ui/bootstrap.h"
#include "ui/desktop.h"
#include "ui/fonts.h"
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
        const QByteArray line =
            kadrelo::platform::noDisplayMessage([](const char* name) { return qgetenv(name); });
        std::fputs(line.constData(), stderr);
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
    kadrelo::ui::tellWhenNoJapaneseFont(program.mainWindow().window());
    return QApplication::exec();
}
