// Where the windows go and how they hang together: each window's outer frame
// at its place, moved the least that keeps it on a small screen; the training
// window tied to the main window; notices wide enough for their titles. Runs on
// an offscreen screen of 640 x 480 whose windows have frames, so that a frame
// and a client area at the same place can be told apart.
#include "core/judgement.h"
#include "platform/places/framegeometry.h"
#include "platform/places/screenchanges.h"
#include "platform/places/windowplaces.h"
#include "tests/support/programtest.h"
#include "ui/about.h"
#include "ui/program.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QMessageBox>
#include <QScreen>
#include <QStyle>
#include <QTemporaryDir>
#include <QWindow>

#include <memory>
#include <optional>

using namespace kadrelo;
namespace mainWindow = kadrelo::names::mainWindow;
namespace trainingWindow = kadrelo::names::trainingWindow;
using kadrelo::test::click;
using kadrelo::test::menuItem;
using kadrelo::test::play;
using kadrelo::test::Step;
using kadrelo::test::Steps;

namespace {

constexpr QSize screenSize{640, 480};
// The offscreen platform's frame, when asked for: two pixels on every side.
constexpr int frameMargin = 2;

} // namespace

class TestWindowPlaces : public test::ProgramTest
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        ProgramTest::initTestCase();
        QCOMPARE(QGuiApplication::primaryScreen()->geometry().size(), screenSize);
    }

    void keptOnScreen_data()
    {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QPoint>("expected");
        const QRect small(0, 0, 1024, 768);
        const QRect large(0, 0, 1920, 1080);
        QTest::newRow("fits: stays") << QRect(200, 125, 342, 217) << small << QPoint(200, 125);
        QTest::newRow("touching the edges: stays")
            << QRect(682, 551, 342, 217) << small << QPoint(682, 551);
        // The instructions window at scale 1.5 on 1024 x 768 and at 2 on 1920 x 1080.
        QTest::newRow("off the bottom: up")
            << QRect(294, 563, 556, 323) << small << QPoint(294, 445);
        QTest::newRow("off the bottom, large screen")
            << QRect(392, 750, 740, 423) << large << QPoint(392, 657);
        QTest::newRow("off the right: left")
            << QRect(402, 290, 682, 413) << small << QPoint(342, 290);
        QTest::newRow("off two sides: up and left")
            << QRect(392, 750, 740, 423) << small << QPoint(284, 345);
        QTest::newRow("above and left of the area: in")
            << QRect(-40, -10, 300, 200) << small << QPoint(0, 0);
        QTest::newRow("taller than the area: top at the area's top")
            << QRect(100, 300, 300, 900) << small << QPoint(100, 0);
        QTest::newRow("wider and taller: top left at the area's")
            << QRect(50, 60, 1200, 900) << small << QPoint(0, 0);
        // A panel above the available area, and a second screen to the right.
        QTest::newRow("below a panel")
            << QRect(300, 10, 300, 200) << QRect(0, 32, 1024, 736) << QPoint(300, 32);
        QTest::newRow("second screen")
            << QRect(3500, 900, 400, 300) << QRect(1920, 0, 1920, 1080) << QPoint(3440, 780);
    }

    // The least move that puts the frame wholly inside the area.
    void keptOnScreen()
    {
        QFETCH(QRect, frame);
        QFETCH(QRect, area);
        QFETCH(QPoint, expected);
        QCOMPARE(platform::keptOnScreen(frame, area), expected);
        if (frame.width() <= area.width() && frame.height() <= area.height()) {
            QVERIFY(area.contains(QRect(expected, frame.size())));
        }
    }

    void keptOnMonitors_data()
    {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QList<QRect>>("monitors");
        QTest::addColumn<std::optional<QPoint>>("expected");
        const QRect left(0, 0, 1920, 1080);
        const QRect right(1920, 0, 1920, 1080);
        const QRect smaller(0, 0, 1280, 720);
        const QList<QRect> both{left, right};
        const std::optional<QPoint> stays;
        QTest::newRow("wholly on a monitor: stays") << QRect(1999, 80, 342, 217) << both << stays;
        QTest::newRow("across the edge of two, every pixel on one: stays")
            << QRect(1800, 80, 342, 217) << both << stays;
        // What openbox leaves of windows on a monitor that went away.
        QTest::newRow("a corner left on the remaining monitor: in by its right edge")
            << QRect(1886, 80, 342, 217) << QList<QRect>{left} << std::optional(QPoint(1578, 80));
        QTest::newRow("wholly on the monitor that went away")
            << QRect(2999, 700, 315, 124) << QList<QRect>{left} << std::optional(QPoint(1605, 700));
        QTest::newRow("below and right of a desktop that shrank: in by two edges")
            << QRect(1249, 700, 315, 124) << QList<QRect>{smaller}
            << std::optional(QPoint(965, 596));
        QTest::newRow("off two monitors: onto the nearer")
            << QRect(3700, 1000, 342, 217) << both << std::optional(QPoint(3498, 863));
        QTest::newRow("above the monitors: down")
            << QRect(300, -50, 342, 217) << both << std::optional(QPoint(300, 0));
        // A narrower monitor below, the frame in the corner beside it where no
        // monitor is: 337 pixels up, rather than 418 to the left.
        QTest::newRow("in the gap beside a narrower monitor: onto the nearer")
            << QRect(1100, 1200, 342, 217) << QList<QRect>{left, QRect(0, 1080, 1024, 768)}
            << std::optional(QPoint(1100, 863));
        QTest::newRow("larger than the monitor: top left corner on it")
            << QRect(1300, 100, 1500, 900) << QList<QRect>{smaller} << std::optional(QPoint(0, 0));
        QTest::newRow("no monitors: stays") << QRect(10, 10, 342, 217) << QList<QRect>{} << stays;
    }

    // A frame moves only when a part of it lies on no monitor, and then the
    // least that puts it wholly on one.
    void keptOnMonitors()
    {
        QFETCH(QRect, frame);
        QFETCH(QList<QRect>, monitors);
        QFETCH(std::optional<QPoint>, expected);
        QCOMPARE(platform::keptOnMonitors(frame, monitors), expected);
    }

    void placingScreen_data()
    {
        QTest::addColumn<QList<QRect>>("screens");
        QTest::addColumn<qsizetype>("primary");
        QTest::addColumn<std::optional<QPoint>>("mainCentre");
        QTest::addColumn<qsizetype>("expected");
        const QRect left(0, 0, 1920, 1080);
        const QRect right(1920, 0, 1920, 1080);
        const QRect below(0, 1080, 1024, 768);
        const QList<QRect> sideBySide{left, right};
        const std::optional<QPoint> none;
        QTest::newRow("the main window: the primary, on the right")
            << sideBySide << qsizetype(1) << none << qsizetype(1);
        QTest::newRow("the main window: the primary, below")
            << QList<QRect>{left, below} << qsizetype(1) << none << qsizetype(1);
        QTest::newRow("main on the primary")
            << sideBySide << qsizetype(1) << std::optional(QPoint(2292, 253)) << qsizetype(1);
        QTest::newRow("main moved to the other")
            << sideBySide << qsizetype(1) << std::optional(QPoint(371, 258)) << qsizetype(0);
        QTest::newRow("centre on the first pixel of the right")
            << sideBySide << qsizetype(0) << std::optional(QPoint(1920, 500)) << qsizetype(1);
        QTest::newRow("centre on the last pixel of the left")
            << sideBySide << qsizetype(1) << std::optional(QPoint(1919, 500)) << qsizetype(0);
        // Beside the smaller screen below, where no screen is.
        QTest::newRow("centre off every screen: the nearest")
            << QList<QRect>{left, below} << qsizetype(0) << std::optional(QPoint(1200, 1700))
            << qsizetype(1);
        QTest::newRow("centre beyond the desktop's right edge")
            << sideBySide << qsizetype(0) << std::optional(QPoint(4000, 200)) << qsizetype(1);
        QTest::newRow("mirrored screens: the primary")
            << QList<QRect>{left, left} << qsizetype(1) << std::optional(QPoint(371, 258))
            << qsizetype(1);
        QTest::newRow("one screen") << QList<QRect>{left} << qsizetype(0)
                                    << std::optional(QPoint(-500, -500)) << qsizetype(0);
    }

    // The primary screen for the main window; the main window's screen for the others.
    void placingScreen()
    {
        QFETCH(QList<QRect>, screens);
        QFETCH(qsizetype, primary);
        QFETCH(std::optional<QPoint>, mainCentre);
        QFETCH(qsizetype, expected);
        QCOMPARE(platform::placingScreen(screens, primary, mainCentre), expected);
    }

    void framesAtTheirPlaces_data()
    {
        QTest::addColumn<Steps>("opening"); // on the main window
        QTest::addColumn<QString>("window");
        QTest::addColumn<QPoint>("frameAt");
        const QString main = mainWindow::window;
        const QString training = trainingWindow::window;
        const QString instructions = names::instructionsWindow::window;
        // clang-format off
        QTest::newRow("main window")             << Steps{}                                         << main         << QPoint(201, 145);
        QTest::newRow("training, by the button") << Steps{click(mainWindow::training)}              << training     << QPoint(226, 358);
        QTest::newRow("training, by the menu")   << Steps{menuItem(mainWindow::trainingItem)}       << training     << QPoint(226, 358);
        // 196, 375 would put its bottom edge 100 pixels below this screen.
        QTest::newRow("instructions, moved up")  << Steps{menuItem(mainWindow::instructionsItem)}   << instructions << QPoint(196, 480 - (201 + 2 * frameMargin));
        // clang-format on
    }

    // The place is where the outer frame starts, not the client area; a frame
    // that would not fit the screen is moved the least, its size unchanged.
    void framesAtTheirPlaces()
    {
        QFETCH(Steps, opening);
        QFETCH(QString, window);
        QFETCH(QPoint, frameAt);
        ui::Program& program = *run.program;
        QVERIFY(play(program.mainWindow(), opening));
        QWidget* shown = nullptr;
        const auto windows = QApplication::topLevelWidgets();
        for (QWidget* candidate : windows) {
            if (candidate->objectName() == window) {
                shown = candidate;
            }
        }
        QVERIFY(shown != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(shown));
        const QSize clientSize = shown->size();
        (void)QTest::qWaitFor([&] { return shown->frameGeometry().topLeft() == frameAt; });
        QCOMPARE(shown->frameGeometry().topLeft(), frameAt);
        QCOMPARE(shown->size(), clientSize);
        QVERIFY(shown->frameGeometry() != shown->geometry());
        QVERIFY(
            QGuiApplication::primaryScreen()->availableGeometry().contains(shown->frameGeometry()));
    }

    void trainingWindowBelongsToTheMainWindow_data()
    {
        QTest::addColumn<Step>("opening");
        QTest::newRow("button") << click(mainWindow::training);
        QTest::newRow("menu item") << menuItem(mainWindow::trainingItem);
    }

    // Transient for the main window, yet a window of its own: the disabled or
    // hidden main window takes neither its input nor its visibility.
    void trainingWindowBelongsToTheMainWindow()
    {
        QFETCH(Step, opening);
        ui::Program& program = *run.program;
        QVERIFY(play(program.mainWindow(), {opening}));
        QWidget* training = program.trainingWindow().window();
        QVERIFY(training != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(training));
        QCOMPARE(training->parentWidget(), nullptr);
        QVERIFY(training->windowHandle() != nullptr);
        QCOMPARE(training->windowHandle()->transientParent(),
                 program.mainWindow().window()->windowHandle());
        // On X11 Qt writes the tie for dialog-type windows only.
        QCOMPARE(training->windowType(), Qt::Dialog);
        QVERIFY(training->isEnabled());
        QVERIFY(test::button(program.trainingWindow(), trainingWindow::start)->isEnabled());
    }

    void trainingWindowIsNotMinimisedAlone_data() { trainingWindowBelongsToTheMainWindow_data(); }

    // The training window minimised alone: beside the main window, which
    // takes no input, it comes back once the player reaches for the main
    // window, and not before, since the player may be minimising the whole
    // program a window at a time; with the main window hidden, there is
    // nothing else to reach for, and it comes back at once.
    void trainingWindowIsNotMinimisedAlone()
    {
        QFETCH(Step, opening);
        ui::Program& program = *run.program;
        QVERIFY(play(program.mainWindow(), {opening}));
        QWidget* training = program.trainingWindow().window();
        QVERIFY(QTest::qWaitForWindowExposed(training));
        training->setWindowState(Qt::WindowMinimized);
        QVERIFY(training->isMinimized());
        QWidget* main = program.mainWindow().window();
        if (main->isVisible()) {
            // A fixed wait, as what is checked is that it does not come back
            // by itself.
            QTest::qWait(500);
            QVERIFY(training->isMinimized());
            // A click: focus passed to it straight from the training window,
            // as a desktop hands it on while minimising that, is no reach.
            QTest::mouseClick(main->windowHandle(), Qt::LeftButton, {}, QPoint(10, 40));
        }
        QVERIFY(QTest::qWaitFor([&] { return !training->isMinimized(); }));
        QVERIFY(training->isVisible());
    }

    // Minimised together with the main window, it stays with it.
    void trainingWindowStaysMinimisedWithTheMainWindow()
    {
        ui::Program& program = *run.program;
        QVERIFY(test::click(program.mainWindow(), mainWindow::training));
        QWidget* training = program.trainingWindow().window();
        QVERIFY(QTest::qWaitForWindowExposed(training));
        program.mainWindow().window()->setWindowState(Qt::WindowMinimized);
        training->setWindowState(Qt::WindowMinimized);
        // A fixed wait, as what is checked is that it does not come back.
        QTest::qWait(500);
        QVERIFY(training->isMinimized());
    }

    // End training brings the main window back into view, also from minimised.
    void endTrainingRestoresAMinimisedMainWindow()
    {
        ui::Program& program = *run.program;
        QVERIFY(test::click(program.mainWindow(), mainWindow::training));
        QVERIFY(QTest::qWaitForWindowExposed(program.trainingWindow().window()));
        QWidget* main = program.mainWindow().window();
        main->setWindowState(Qt::WindowMinimized);
        QVERIFY(main->isMinimized());
        QVERIFY(test::click(program.trainingWindow(), trainingWindow::endTraining));
        QVERIFY(!main->isMinimized());
        QVERIFY(main->isVisible());
        QVERIFY(main->isEnabled());
    }

    void noticeIsWideEnoughForItsTitle_data()
    {
        QTest::addColumn<int>("which");
        QTest::newRow("congratulation") << 0;
        QTest::newRow("near miss") << 1;
        QTest::newRow("About") << 2;
    }

    // A title bar shows the icon, the title in a bold title font and three
    // buttons, each about as wide as a line of that font is high; the box
    // leaves room for all of it. Prompt, icon, OK and modality are the notice's.
    void noticeIsWideEnoughForItsTitle()
    {
        QFETCH(int, which);
        const Notice notice = which == 0   ? *judgement("0:00:03:0")
                              : which == 1 ? *judgement("0:00:02:9")
                                           : ui::aboutNotice();
        ui::QtDesktop desktop;
        test::NextMessageBox box;
        desktop.show(notice);
        QVERIFY(box.answered());
        const test::ShownBox& shown = *box.shown();

        QFont titleFont = QFontDatabase::systemFont(QFontDatabase::TitleFont);
        titleFont.setBold(true);
        const QFontMetrics metrics(titleFont);
        const int titleBar = metrics.horizontalAdvance(shown.title) + 4 * metrics.height();
        QVERIFY2(shown.width >= titleBar,
                 qPrintable(QStringLiteral("%1 px wide, the title bar needs %2")
                                .arg(shown.width)
                                .arg(titleBar)));
        QCOMPARE(shown.title, ui::text(notice.title));
        QCOMPARE(shown.text, ui::text(notice.prompt));
        QCOMPARE(shown.icon, notice.style == NoticeStyle::Critical ? QMessageBox::Critical
                                                                   : QMessageBox::Information);
        QCOMPARE(shown.buttonCount, 1);
        QCOMPARE(shown.modality, Qt::ApplicationModal);
    }
};

// An offscreen screen of 640 x 480 with window frames, set before the
// application starts.
int main(int argc, char* argv[])
{
    const QTemporaryDir dir;
    if (!test::useOffscreenScreens(dir, {{QStringLiteral("small"), QRect({}, screenSize)}})) {
        return 1;
    }
    QApplication application(argc, argv);
    TestWindowPlaces test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_windowplaces.moc"
