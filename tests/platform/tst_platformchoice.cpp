// The platform the program asks for: Xwayland on GNOME's and KDE Plasma's
// Wayland sessions when an X display is there, the toolkit's own choice everywhere else, and always
// the player's QT_QPA_PLATFORM when one is set.
#include "platform/platformchoice.h"

#include <QTest>

#include <map>
#include <string>

using kadrelo::platform::preferredPlatform;

namespace {

// The table's columns, in order; an empty cell is an unset variable.
constexpr const char* variables[] = {"QT_QPA_PLATFORM", "XDG_SESSION_TYPE", "WAYLAND_DISPLAY",
                                     "DISPLAY", "XDG_CURRENT_DESKTOP"};

} // namespace

// The choice is tested at two levels. The choice() table hands preferredPlatform a lookup over a
// map, so the machine's real environment plays no part; the other two tests call choosePlatform
// and forgetPlatformChoice, which work on the process's own variables. Those variables outlive a
// test function: the shared memory test sets only its own and runs with the session the test
// before it left behind.
class TestPlatformChoice : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void choice_data()
    {
        // The columns bear the variables' own names because QFETCH in choice() uses one word both
        // as the column's name and as the local variable's. Cells are matched by position, so a
        // row has to follow the order of the array, with the expected platform last.
        for (const char* name : variables) {
            QTest::addColumn<QByteArray>(name);
        }
        QTest::addColumn<QByteArray>("platform");

        // As an input this is an unset variable; as the expected platform it means that no choice
        // is made and the toolkit decides.
        const QByteArray none;
        // Qt tries the platforms of such a list in order, so wayland is the fallback when xcb
        // cannot be started.
        const QByteArray xwayland = "xcb;wayland";
        // The return type is spelled out since a deduced one would drop the reference, and
        // QTestData cannot be copied.
        auto row = [](const char* name) -> QTestData& { return QTest::newRow(name); };
        // clang-format off
        row("GNOME on Wayland with Xwayland")        << none                    << QByteArray("wayland") << QByteArray("wayland-0") << QByteArray(":0") << QByteArray("GNOME")               << xwayland;
        // The desktop variable is a list separated by colons, and GNOME counts here although it is
        // the second entry.
        row("Ubuntu's GNOME")                        << none                    << QByteArray("wayland") << QByteArray("wayland-0") << QByteArray(":0") << QByteArray("ubuntu:GNOME")        << xwayland;
        row("GNOME Classic")                         << none                    << QByteArray("wayland") << QByteArray("wayland-0") << QByteArray(":1") << QByteArray("GNOME-Classic:GNOME") << xwayland;
        row("desktop name in lower case")            << none                    << QByteArray("wayland") << QByteArray("wayland-0") << QByteArray(":0") << QByteArray("gnome")               << xwayland;
        // Either sign of a Wayland session is enough: this row has only the session type, the next
        // only the display's name.
        row("only the session type says Wayland")    << none                    << QByteArray("wayland") << none                    << QByteArray(":0") << QByteArray("GNOME")               << xwayland;
        row("only the Wayland display says Wayland") << none                    << none                  << QByteArray("wayland-1") << QByteArray(":0") << QByteArray("GNOME")               << xwayland;
        // An empty but non-null array, unlike the null one of the other rows; both must lead to
        // the same choice.
        row("empty QT_QPA_PLATFORM counts as unset") << QByteArray("")          << QByteArray("wayland") << QByteArray("wayland-0") << QByteArray(":0") << QByteArray("GNOME")               << xwayland;

        // From here on nothing is chosen, apart from one Plasma row. A platform named by the
        // player gives an empty result, not a copy of the name, even where it is the one this
        // session would lead to.
        row("player asks for Wayland on GNOME")      << QByteArray("wayland")   << QByteArray("wayland") << QByteArray("wayland-0") << QByteArray(":0") << QByteArray("GNOME")               << none;
        row("player asks for X11 on GNOME")          << QByteArray("xcb")       << QByteArray("wayland") << QByteArray("wayland-0") << QByteArray(":0") << QByteArray("GNOME")               << none;
        row("player asks for offscreen")             << QByteArray("offscreen") << QByteArray("wayland") << QByteArray("wayland-0") << QByteArray(":0") << QByteArray("GNOME")               << none;
        row("GNOME on Wayland without Xwayland")     << none                    << QByteArray("wayland") << QByteArray("wayland-0") << none             << QByteArray("GNOME")               << none;
        row("GNOME on X11")                          << none                    << QByteArray("x11")     << none                    << QByteArray(":0") << QByteArray("GNOME")               << none;
        row("Plasma on Wayland with Xwayland")       << none                    << QByteArray("wayland") << QByteArray("wayland-0") << QByteArray(":1") << QByteArray("KDE")                 << xwayland;
        row("Plasma on Wayland without Xwayland")    << none                    << QByteArray("wayland") << QByteArray("wayland-0") << none             << QByteArray("KDE")                 << none;
        row("player asks for Wayland on Plasma")     << QByteArray("wayland")   << QByteArray("wayland") << QByteArray("wayland-0") << QByteArray(":1") << QByteArray("KDE")                 << none;
        row("Plasma on X11")                         << none                    << QByteArray("x11")     << none                    << QByteArray(":0") << QByteArray("KDE")                 << none;
        // Wayland and an X display are both there, as in the GNOME rows; the missing desktop name
        // alone makes the difference.
        row("Sway, no desktop name")                 << none                    << QByteArray("wayland") << QByteArray("wayland-1") << QByteArray(":0") << none                              << none;
        row("XFCE on X11")                           << none                    << QByteArray("x11")     << none                    << QByteArray(":0") << QByteArray("XFCE")                << none;
        row("no display at all")                     << none                    << none                  << none                    << none             << none                              << none;
        // clang-format on
    }

    void choice()
    {
        QFETCH(QByteArray, QT_QPA_PLATFORM);
        QFETCH(QByteArray, XDG_SESSION_TYPE);
        QFETCH(QByteArray, WAYLAND_DISPLAY);
        QFETCH(QByteArray, DISPLAY);
        QFETCH(QByteArray, XDG_CURRENT_DESKTOP);
        const std::map<std::string, QByteArray> environment = {
            {"QT_QPA_PLATFORM", QT_QPA_PLATFORM},         {"XDG_SESSION_TYPE", XDG_SESSION_TYPE},
            {"WAYLAND_DISPLAY", WAYLAND_DISPLAY},         {"DISPLAY", DISPLAY},
            {"XDG_CURRENT_DESKTOP", XDG_CURRENT_DESKTOP},
        };
        // A name outside the map reads as unset, so a variable that is not in the table cannot
        // bring in a value from the machine running the test.
        const QByteArray chosen = kadrelo::platform::preferredPlatform([&](const char* name) {
            const auto found = environment.find(name);
            return found == environment.end() ? QByteArray() : found->second;
        });
        QTEST(chosen, "platform");
    }

    // What is chosen goes into the process's own QT_QPA_PLATFORM, where the
    // toolkit looks when the application object is made; a set one is kept.
    void choosePlatformSetsTheEnvironment_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
#ifdef Q_OS_WIN
        // Windows has the toolkit's own platform only, whatever the session says.
        QTest::newRow("unset") << QByteArray() << QByteArray();
#else
        // The test sets up GNOME on Wayland with an X display, the same case as the first row of
        // choice_data().
        QTest::newRow("unset") << QByteArray() << QByteArray("xcb;wayland");
#endif
        // The session would give xcb;wayland, so finding plain wayland afterwards shows that the
        // player's value was kept.
        QTest::newRow("named by the player") << QByteArray("wayland") << QByteArray("wayland");
    }

    void choosePlatformSetsTheEnvironment()
    {
        QFETCH(QByteArray, before);
        // Removed rather than left alone, as a value from the shell that started the test would
        // otherwise pass for the player's.
        if (before.isEmpty()) {
            qunsetenv("QT_QPA_PLATFORM");
        } else {
            qputenv("QT_QPA_PLATFORM", before);
        }
        // The same session for both rows, so that only the value before the call can change the
        // outcome.
        qputenv("XDG_SESSION_TYPE", "wayland");
        qputenv("WAYLAND_DISPLAY", "wayland-0");
        qputenv("DISPLAY", ":0");
        qputenv("XDG_CURRENT_DESKTOP", "GNOME");
        kadrelo::platform::choosePlatform();
        QTEST(qgetenv("QT_QPA_PLATFORM"), "after");
    }

    // On X11 pictures go over the connection rather than in shared memory,
    // unless the player set the variable; once the application has read it,
    // only the program's own setting is taken out of the environment again.
    void sharedMemoryDeclinedUnlessThePlayerChose_data()
    {
        // The variable at three moments: before choosePlatform, after it, and after
        // forgetPlatformChoice.
        QTest::addColumn<QByteArray>("player");
        QTest::addColumn<QByteArray>("chosen");
        QTest::addColumn<QByteArray>("afterwards");
#ifdef Q_OS_WIN
        QTest::newRow("unset") << QByteArray() << QByteArray() << QByteArray();
#else
        QTest::newRow("unset") << QByteArray() << QByteArray("1") << QByteArray();
#endif
        // The player's 0 differs from the program's 1, so overwriting it would show in the second
        // column and removing it in the third.
        QTest::newRow("set by the player") << QByteArray("0") << QByteArray("0") << QByteArray("0");
    }

    void sharedMemoryDeclinedUnlessThePlayerChose()
    {
        QFETCH(QByteArray, player);
        if (player.isEmpty()) {
            qunsetenv("QT_XCB_NO_MITSHM");
        } else {
            qputenv("QT_XCB_NO_MITSHM", player);
        }
        kadrelo::platform::choosePlatform();
        // Checked before forgetPlatformChoice runs, which takes the program's own setting away
        // again.
        QTEST(qgetenv("QT_XCB_NO_MITSHM"), "chosen");
        kadrelo::platform::forgetPlatformChoice();
        QTEST(qgetenv("QT_XCB_NO_MITSHM"), "afterwards");
        // An unset variable and an empty one compare equal through qgetenv; this tells them apart,
        // so the program's setting has to be gone and not merely blank.
        QCOMPARE(qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"), !player.isEmpty());
    }
};

// No application object is made: it would read QT_QPA_PLATFORM on its creation, before the tests
// set it.
QTEST_APPLESS_MAIN(TestPlatformChoice)
#include "tst_platformchoice.moc"
