// How a beep is rung on each windowing system: one sound where a desktop turns
// the X bell into its own sound or a visual bell, and one where none does.
#include "platform/bell/bellplan.h"

#include <QTest>

#include <optional>

using kadrelo::platform::BellWindowSystem;
using kadrelo::platform::planBell;
using kadrelo::platform::XBellControls;

Q_DECLARE_METATYPE(kadrelo::platform::BellWindowSystem)
Q_DECLARE_METATYPE(std::optional<kadrelo::platform::XBellControls>)

class TestBellPlan : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void plan_data()
    {
        QTest::addColumn<kadrelo::platform::BellWindowSystem>("system");
        QTest::addColumn<std::optional<kadrelo::platform::XBellControls>>("controls");
        QTest::addColumn<bool>("ringXBell");
        QTest::addColumn<bool>("playThemeBell");
        const auto x11 = BellWindowSystem::X11;
        const auto controls = [](bool audible, int percent, bool windowManagerPlays = false) {
            return std::optional(XBellControls{audible, percent, windowManagerPlays});
        };
        const std::optional<XBellControls> unknown;
        // clang-format off
        // xfwm4, a bare KWin on X11, KDE through Xwayland: nobody plays the X bell.
        QTest::newRow("X11, bell left to the server")                    << x11                       << controls(true, 50)        << true  << true;
        QTest::newRow("X11, bell left to the server, quietly")           << x11                       << controls(true, 1)         << true  << true;
        // KDE's bell daemon with a sound or visual bell of its own; mutter.
        QTest::newRow("X11, a desktop plays or shows the bell")          << x11                       << controls(false, 50)       << true  << false;
        QTest::newRow("X11, mutter plays the bell, AudibleBell off")     << x11                       << controls(false, 50, true) << true  << false;
        // mutter plays the X bell whatever AudibleBell says, and may leave it on.
        QTest::newRow("X11, mutter plays the bell, AudibleBell left on") << x11                       << controls(true, 50, true)  << true  << false;
        // xset b off: nothing rings, not even the X bell that mutter would play.
        QTest::newRow("X11, bell volume 0")                              << x11                       << controls(true, 0)         << false << false;
        QTest::newRow("X11, taken over and silenced")                    << x11                       << controls(false, 0)        << false << false;
        QTest::newRow("X11, mutter, bell volume 0")                      << x11                       << controls(true, 0, true)   << false << false;
        QTest::newRow("X11, controls unknown")                           << x11                       << unknown                   << true  << false;
        QTest::newRow("Wayland")                                         << BellWindowSystem::Wayland << unknown                   << false << true;
        QTest::newRow("another platform")                                << BellWindowSystem::Other   << unknown                   << true  << false;
        // clang-format on
    }

    void plan()
    {
        QFETCH(kadrelo::platform::BellWindowSystem, system);
        QFETCH(std::optional<kadrelo::platform::XBellControls>, controls);
        QFETCH(bool, ringXBell);
        QFETCH(bool, playThemeBell);
        const auto plan = kadrelo::platform::planBell(system, controls);
        QCOMPARE(plan.ringXBell, ringXBell);
        QCOMPARE(plan.playThemeBell, playThemeBell);
    }
};

QTEST_GUILESS_MAIN(TestBellPlan)
#include "tst_bellplan.moc"
