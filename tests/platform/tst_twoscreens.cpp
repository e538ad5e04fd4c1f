// The windows on a desktop of two screens whose primary is not at the top left
// corner: the main window opens on the primary screen; the training window,
// the instructions window and the notices open on whichever screen holds the
// main window then; and when a screen goes away or shrinks, every window is
// brought wholly onto the screens left. Runs on two offscreen screens whose
// windows have frames.
#include "tests/support/programtest.h"
#include "ui/about.h"
#include "ui/program.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QMessageBox>
#include <QScreen>
#include <QTemporaryDir>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

using namespace kadrelo;
namespace mainWindow = kadrelo::names::mainWindow;
namespace trainingWindow = kadrelo::names::trainingWindow;
using kadrelo::test::choose;
using kadrelo::test::click;
using kadrelo::test::menuItem;
using kadrelo::test::play;
using kadrelo::test::Step;

namespace {

// The primary screen on the right, the other one to its left at the desktop's
// top left corner.
constexpr QRect primaryScreen{640, 0, 640, 480};
constexpr QRect leftScreen{0, 0, 640, 480};
// The offscreen platform's frame: two pixels on every side.
constexpr int frameMargin = 2;

using Screens = QList<std::pair<QString, QRect>>;
const Screens bothScreens{{QStringLiteral("1-primary"), primaryScreen},
                          {QStringLiteral("2-left"), leftScreen}};

// Changes the offscreen platform's screens while the program runs, as a
// desktop does when a monitor is unplugged or changes its mode: screens of
// new names are added, those left out removed, the others given their new
// areas. False when the platform offers no such change.
bool changeScreens(const Screens& screens)
{
    QJsonArray listed;
    for (const auto& [name, area] : screens) {
        listed.append(QJsonObject{{"name", name},
                                  {"x", area.x()},
                                  {"y", area.y()},
                                  {"width", area.width()},
                                  {"height", area.height()},
                                  {"logicalDpi", 96},
                                  {"logicalBaseDpi", 96},
                                  {"dpr", 1}});
    }
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    using SetConfiguration = void (*)(const QJsonObject&, QPlatformNativeInterface*);
    auto* set = reinterpret_cast<SetConfiguration>(
        native != nullptr ? native->nativeResourceForIntegration("setConfiguration") : nullptr);
    if (set == nullptr) {
        return false;
    }
    set(QJsonObject{{"windowFrameMargins", true}, {"screens", listed}}, native);
    return true;
}

QWidget* shownWindow(const char* name)
{
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (window->objectName() == QLatin1String(name) && window->isVisible()) {
            return window;
        }
    }
    return nullptr;
}

} // namespace

class TestTwoScreens : public test::ProgramTest
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        ProgramTest::initTestCase();
        QCOMPARE(QGuiApplication::screens().size(), 2);
        QCOMPARE(QGuiApplication::primaryScreen()->geometry(), primaryScreen);
    }

    void cleanup()
    {
        ProgramTest::cleanup();
        if (std::exchange(changed_, false)) {
            QVERIFY(changeScreens(bothScreens));
        }
    }

    // Measured from the primary screen, not from the desktop's top left corner.
    void mainWindowOnThePrimaryScreen()
    {
        (void)QTest::qWaitFor([&] {
            return run.program->mainWindow().window()->frameGeometry().topLeft() ==
                   primaryScreen.topLeft() + QPoint(201, 145);
        });
        QCOMPARE(run.program->mainWindow().window()->frameGeometry().topLeft(),
                 primaryScreen.topLeft() + QPoint(201, 145));
    }

    void secondaryWindowsFollowTheMainWindow_data()
    {
        QTest::addColumn<Step>("opening"); // on the main window
        QTest::addColumn<QString>("window");
        QTest::addColumn<QPoint>("mainAt");
        const Step button = click(mainWindow::training);
        const Step item = menuItem(mainWindow::trainingItem);
        const Step instructionsItem = menuItem(mainWindow::instructionsItem);
        const QString training = trainingWindow::window;
        const QString instructions = names::instructionsWindow::window;
        QTest::addColumn<QPoint>("frameAt");
        // The instructions window would end 100 pixels below either screen.
        const int instructionsTop = 480 - (201 + 2 * frameMargin);
        for (const auto& [screenName, screen] :
             {std::pair{"primary", primaryScreen}, std::pair{"left", leftScreen}}) {
            const QPoint origin = screen.topLeft();
            const QPoint mainAt = origin + QPoint(120, 80);
            // clang-format off
            QTest::addRow("training by the button, main on the %s screen", screenName) << button           << training     << mainAt << origin + QPoint(226, 358);
            QTest::addRow("training by the menu, main on the %s screen", screenName)   << item             << training     << mainAt << origin + QPoint(226, 358);
            QTest::addRow("instructions, main on the %s screen", screenName)           << instructionsItem << instructions << mainAt << origin + QPoint(196, instructionsTop);
            // clang-format on
        }
        // Its frame's centre decides: 240 of its 344 pixels lie on the left
        // screen, the rest on the primary.
        // clang-format off
        QTest::newRow("training, main across the edge, mostly left")            << button << training << QPoint(400, 100) << QPoint(226, 358);
        QTest::newRow("training, main across the edge, mostly on the primary") << button << training << QPoint(500, 100) << primaryScreen.topLeft() + QPoint(226, 358);
        // clang-format on
    }

    // The window opens at its place measured from the main window's screen,
    // wholly on it; the main window stays where the player put it.
    void secondaryWindowsFollowTheMainWindow()
    {
        QFETCH(Step, opening);
        QFETCH(QString, window);
        QFETCH(QPoint, mainAt);
        QFETCH(QPoint, frameAt);
        ui::Program& program = *run.program;
        QWidget* main = program.mainWindow().window();
        main->move(mainAt);
        (void)QTest::qWaitFor([&] { return main->frameGeometry().topLeft() == mainAt; });
        QCOMPARE(main->frameGeometry().topLeft(), mainAt);
        QVERIFY(play(program.mainWindow(), {opening}));
        QWidget* shown = shownWindow(window.toLatin1().constData());
        QVERIFY(shown != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(shown));
        (void)QTest::qWaitFor([&] { return shown->frameGeometry().topLeft() == frameAt; });
        QCOMPARE(shown->frameGeometry().topLeft(), frameAt);
        const QScreen* screen = QGuiApplication::screenAt(frameAt);
        QVERIFY(screen != nullptr);
        QVERIFY(screen->availableGeometry().contains(shown->frameGeometry()));
        QCOMPARE(main->frameGeometry().topLeft(), mainAt);
    }

    // Hidden while training and shown again, the main window comes back where
    // the player left it, not to its place on the primary screen.
    void mainWindowShownAgainStaysWhereMoved()
    {
        ui::Program& program = *run.program;
        QWidget* main = program.mainWindow().window();
        const QPoint movedTo = leftScreen.topLeft() + QPoint(50, 60);
        main->move(movedTo);
        (void)QTest::qWaitFor([&] { return main->frameGeometry().topLeft() == movedTo; });
        QCOMPARE(main->frameGeometry().topLeft(), movedTo);
        QVERIFY(choose(program.mainWindow(), mainWindow::trainingItem));
        QVERIFY(!main->isVisible());
        QVERIFY(click(program.trainingWindow(), trainingWindow::endTraining));
        QVERIFY(QTest::qWaitForWindowExposed(main));
        // A fixed wait, as what is checked is that it is not moved after it
        // is shown.
        QTest::qWait(100);
        QCOMPARE(main->frameGeometry().topLeft(), movedTo);
    }

    // An open instructions window chosen again comes to the front where it is,
    // even once the main window is on the other screen.
    void openInstructionsStayWhereMoved()
    {
        ui::Program& program = *run.program;
        QVERIFY(choose(program.mainWindow(), mainWindow::instructionsItem));
        QWidget* instructions = program.instructionsWindow().window();
        QVERIFY(QTest::qWaitForWindowExposed(instructions));
        const QPoint movedTo = primaryScreen.topLeft() + QPoint(30, 20);
        instructions->move(movedTo);
        (void)QTest::qWaitFor([&] { return instructions->frameGeometry().topLeft() == movedTo; });
        QCOMPARE(instructions->frameGeometry().topLeft(), movedTo);
        program.mainWindow().window()->move(leftScreen.topLeft() + QPoint(120, 80));
        QVERIFY(choose(program.mainWindow(), mainWindow::instructionsItem));
        // A fixed wait, as what is checked is that it is not moved.
        QTest::qWait(100);
        QCOMPARE(instructions->frameGeometry().topLeft(), movedTo);
    }

    // The About box opens over the main window, wholly on the screen that holds
    // the main window's centre.
    void aboutBoxOnTheMainWindowsScreen_data()
    {
        QTest::addColumn<QPoint>("mainAt");
        QTest::addColumn<QRect>("mainScreen");
        QTest::newRow("primary") << primaryScreen.topLeft() + QPoint(120, 80) << primaryScreen;
        QTest::newRow("left") << leftScreen.topLeft() + QPoint(120, 80) << leftScreen;
        QTest::newRow("across the edge, mostly left") << QPoint(400, 100) << leftScreen;
        QTest::newRow("across the edge, mostly on the primary")
            << QPoint(500, 100) << primaryScreen;
    }

    void aboutBoxOnTheMainWindowsScreen()
    {
        QFETCH(QPoint, mainAt);
        QFETCH(QRect, mainScreen);
        QWidget* main = run.program->mainWindow().window();
        main->move(mainAt);
        (void)QTest::qWaitFor([&] { return main->frameGeometry().topLeft() == mainAt; });
        QCOMPARE(main->frameGeometry().topLeft(), mainAt);
        main->activateWindow();
        (void)QTest::qWaitFor([&] { return QApplication::activeWindow() == main; });
        QCOMPARE(QApplication::activeWindow(), main);
        test::NextMessageBox box([&mainScreen, main](QMessageBox* shown) {
            QVERIFY(QTest::qWaitForWindowExposed(shown));
            QVERIFY2(QTest::qWaitFor([&] { return mainScreen.contains(shown->frameGeometry()); }),
                     qPrintable(QStringLiteral("frame at %1,%2")
                                    .arg(shown->frameGeometry().x())
                                    .arg(shown->frameGeometry().y())));
            // Over the main window, as far as the screen lets it be.
            QVERIFY(shown->frameGeometry().intersects(main->frameGeometry()));
        });
        // As the program shows it: over the active window.
        ui::QtDesktop().show(ui::aboutNotice());
        QVERIFY(box.answered());
    }

    void windowsComeBackOntoTheScreensLeft_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QPoint>("frameAt");
        QTest::addColumn<Screens>("screens");
        QTest::addColumn<QPoint>("expected");
        const Screens primaryOnly{bothScreens.first()};
        // The primary 180 pixels shorter, as after a change of mode.
        const Screens lower{{QStringLiteral("1-primary"), QRect(640, 0, 640, 300)},
                            bothScreens.last()};
        for (const auto& [role, name] : {std::pair{"main window", mainWindow::window},
                                         std::pair{"training", trainingWindow::window}}) {
            const QString window = name;
            // clang-format off
            QTest::addRow("%s wholly on the screen that goes: onto the other, by its left edge", role) << window << QPoint(100, 80)  << primaryOnly << QPoint(640, 80);
            QTest::addRow("%s across the edge: by the part that was on the screen gone", role)         << window << QPoint(500, 100) << primaryOnly << QPoint(640, 100);
            QTest::addRow("%s wholly on the screen that stays: where it was", role)                    << window << QPoint(700, 100) << primaryOnly << QPoint(700, 100);
            QTest::addRow("%s below the bottom of a screen grown shorter: up", role)                   << window << QPoint(800, 250) << lower       << QPoint(800, -1);
            QTest::addRow("%s above the shorter screen's bottom: where it was", role)                  << window << QPoint(800, 20)  << lower       << QPoint(800, 20);
            // clang-format on
        }
    }

    // Once a screen goes away or shrinks, a window that is no longer wholly on
    // the screens is moved the least that puts its frame wholly on the nearest
    // one (-1: its bottom edge on that screen's); the others stay where the
    // player put them. With the screens back as they were, nothing moves.
    void windowsComeBackOntoTheScreensLeft()
    {
        QFETCH(QString, window);
        QFETCH(QPoint, frameAt);
        QFETCH(Screens, screens);
        QFETCH(QPoint, expected);
        ui::Program& program = *run.program;
        QWidget* shown = program.mainWindow().window();
        if (window == trainingWindow::window) {
            QVERIFY(click(program.mainWindow(), mainWindow::training));
            shown = program.trainingWindow().window();
            QVERIFY(QTest::qWaitForWindowExposed(shown));
        }
        shown->move(frameAt);
        (void)QTest::qWaitFor([&] { return shown->frameGeometry().topLeft() == frameAt; });
        QCOMPARE(shown->frameGeometry().topLeft(), frameAt);

        QVERIFY(changeScreens(screens));
        changed_ = true;
        if (expected.y() == -1) {
            expected.setY(screens.first().second.bottom() + 1 - shown->frameGeometry().height());
        }
        (void)QTest::qWaitFor([&] { return shown->frameGeometry().topLeft() == expected; });
        QCOMPARE(shown->frameGeometry().topLeft(), expected);
        // Fixed waits, as what is checked is that the window then stays put.
        QTest::qWait(100);
        QCOMPARE(shown->frameGeometry().topLeft(), expected);

        QVERIFY(changeScreens(bothScreens));
        changed_ = false;
        QTest::qWait(100);
        QCOMPARE(shown->frameGeometry().topLeft(), expected);
    }

private:
    bool changed_ = false; // the screens left changed by a failed test
};

// Two offscreen screens with window frames, set before the application
// starts; the first by name is the primary.
int main(int argc, char* argv[])
{
    const QTemporaryDir dir;
    if (!test::useOffscreenScreens(dir, {bothScreens.begin(), bothScreens.end()})) {
        return 1;
    }
    QApplication application(argc, argv);
    TestTwoScreens test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_twoscreens.moc"
