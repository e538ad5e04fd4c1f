// The training window: its button states, the visible stopwatch that keeps its
// count between visits, and the way back to the main window.
#include "tests/support/programtest.h"

#include <memory>

using namespace kadrelo;
namespace mainWindow = kadrelo::names::mainWindow;
namespace trainingWindow = kadrelo::names::trainingWindow;
using kadrelo::test::caption;
using kadrelo::test::choose;
using kadrelo::test::click;
using kadrelo::test::control;
using kadrelo::test::enabledStates;
using kadrelo::test::interval;
using kadrelo::test::menuItem;
using kadrelo::test::play;
using kadrelo::test::Step;
using kadrelo::test::Steps;
using kadrelo::test::tick;
using kadrelo::test::ticks;

namespace {

const QStringList trainingButtons{trainingWindow::start, trainingWindow::stop,
                                  trainingWindow::reset, trainingWindow::endTraining};

// The two ways to the training window from the main window.
const Step byButton = click(mainWindow::training);
const Step byMenu = menuItem(mainWindow::trainingItem);

} // namespace

class TestTraining : public test::ProgramTest
{
    Q_OBJECT

private Q_SLOTS:
    void opening_data()
    {
        QTest::addColumn<Step>("way");
        QTest::addColumn<bool>("mainVisible");
        QTest::addColumn<bool>("mainEnabled");
        // clang-format off
        QTest::newRow("Training button")    << byButton << true  << false;
        QTest::newRow("Training menu item") << byMenu   << false << true;
        // clang-format on
    }

    // The button keeps the main window in view but disabled, the menu item hides
    // it; either way the training window opens with all four buttons enabled.
    void opening()
    {
        QFETCH(Step, way);
        QVERIFY(openTraining(way));
        QTEST(mainWindow().window()->isVisible(), "mainVisible");
        QTEST(mainWindow().window()->isEnabled(), "mainEnabled");
        QVERIFY(trainingWindow().window()->isVisible());
        QCOMPARE(enabledStates(trainingWindow(), trainingButtons), QString("TTTT"));
        QCOMPARE(caption(trainingWindow(), trainingWindow::timeLabel), QString());
        QCOMPARE(trainingWindow().window()->focusWidget(),
                 control<QWidget>(trainingWindow(), trainingWindow::stop));
    }

    void buttonStates_data()
    {
        QTest::addColumn<Steps>("steps");
        QTest::addColumn<QString>("enabled");
        QTest::addColumn<int>("interval");
        const Step start = click(trainingWindow::start);
        const Step stop = click(trainingWindow::stop);
        const Step reset = click(trainingWindow::reset);
        // clang-format off
        QTest::newRow("Start")                                             << Steps{start}               << "FTFT" << 100;
        QTest::newRow("Start, Stop")                                       << Steps{start, stop}         << "FFTT" << 0;
        QTest::newRow("Start, Stop, Reset")                                << Steps{start, stop, reset}  << "TFFT" << 0;
        QTest::newRow("Stop first")                                        << Steps{stop}                << "FFTT" << 0;
        QTest::newRow("Reset first")                                       << Steps{reset}               << "TFFT" << 0;
        QTest::newRow("disabled Start and Reset do nothing while running") << Steps{start, start, reset} << "FTFT" << 100;
        // clang-format on
    }

    void buttonStates()
    {
        QFETCH(Steps, steps);
        QVERIFY(openTraining(byButton));
        QVERIFY(play(trainingWindow(), steps));
        QTEST(enabledStates(trainingWindow(), trainingButtons), "enabled");
        QTEST(interval(trainingWindow()), "interval");
    }

    // Stop right after opening captures the empty label: no notice, nothing shown.
    void stopFirstShowsNoNotice()
    {
        QVERIFY(openTraining(byButton));
        QVERIFY(click(trainingWindow(), trainingWindow::stop));
        QVERIFY(run.desktop->notices.empty());
        QCOMPARE(caption(trainingWindow(), trainingWindow::timeLabel), QString());
    }

    // The running time is in view, and the stopped time stays in view after the notice.
    void stopAtThreeSecondsCongratulatesAndKeepsTheTime()
    {
        QVERIFY(openTraining(byButton));
        QVERIFY(click(trainingWindow(), trainingWindow::start));
        QVERIFY(tick(trainingWindow(), 30));
        QCOMPARE(caption(trainingWindow(), trainingWindow::timeLabel), QString("0:00:03:0"));
        QVERIFY(click(trainingWindow(), trainingWindow::stop));
        QCOMPARE(run.desktop->notices.size(), 1U);
        QCOMPARE(run.desktop->notices[0].prompt, QString::fromUtf8("いいですねー！！"));
        QCOMPARE(run.desktop->notices[0].style, NoticeStyle::Information);
        QCOMPARE(caption(trainingWindow(), trainingWindow::timeLabel), QString("0:00:03:0"));
    }

    // The count outlives the window: only Reset returns it to zero.
    void countSurvivesEndTraining_data()
    {
        QTest::addColumn<Steps>("firstVisit");
        QTest::addColumn<Steps>("secondVisit");
        QTest::addColumn<QString>("firstTick");
        const Step start = click(trainingWindow::start);
        // clang-format off
        QTest::newRow("Start again continues the kept count")    << Steps{start, ticks(15)}                             << Steps{start}                                  << "0:00:01:6";
        QTest::newRow("Reset, then Start, begins at one tenth") << Steps{start, ticks(29), click(trainingWindow::stop)} << Steps{click(trainingWindow::reset), start} << "0:00:00:1";
        // clang-format on
    }

    void countSurvivesEndTraining()
    {
        QFETCH(Steps, firstVisit);
        QFETCH(Steps, secondVisit);
        QVERIFY(openTraining(byButton));
        QVERIFY(play(trainingWindow(), firstVisit));
        QVERIFY(click(trainingWindow(), trainingWindow::endTraining));
        test::flushDeletes();

        QVERIFY(openTraining(byButton));
        QCOMPARE(caption(trainingWindow(), trainingWindow::timeLabel), QString());
        QCOMPARE(enabledStates(trainingWindow(), trainingButtons), QString("TTTT"));
        QVERIFY(play(trainingWindow(), secondVisit));
        QVERIFY(tick(trainingWindow()));
        QTEST(caption(trainingWindow(), trainingWindow::timeLabel), "firstTick");
    }

    void leaving_data()
    {
        QTest::addColumn<Step>("way");
        QTest::addColumn<bool>("byCloseRequest");
        // clang-format off
        QTest::newRow("button, End training")     << byButton << false;
        QTest::newRow("menu item, End training")  << byMenu   << false;
        QTest::newRow("button, close request")    << byButton << true;
        QTest::newRow("menu item, close request") << byMenu   << true;
        // clang-format on
    }

    // End training, or a window manager's close request, works while the
    // training stopwatch runs, ends its timer, and leaves the main window shown
    // and enabled.
    void leaving()
    {
        QFETCH(Step, way);
        QFETCH(bool, byCloseRequest);
        QVERIFY(openTraining(way));
        QVERIFY(click(trainingWindow(), trainingWindow::start));
        QVERIFY(tick(trainingWindow(), 4));
        QPointer<platform::IntervalTimer> timer =
            control<platform::IntervalTimer>(trainingWindow(), trainingWindow::tickTimer);
        if (byCloseRequest) {
            trainingWindow().window()->close();
        } else {
            QVERIFY(click(trainingWindow(), trainingWindow::endTraining));
        }
        QVERIFY(!trainingWindow().isLoaded());
        QVERIFY(mainWindow().window()->isVisible());
        QVERIFY(mainWindow().window()->isEnabled());
        QCOMPARE(run.desktop->quits, 0);
        QVERIFY(timer.isNull() || timer->interval() == 0);
        test::flushDeletes();
        QVERIFY(timer.isNull());
    }

    // The main window cannot be closed while it waits, disabled, for training to end.
    void disabledMainWindowIgnoresItsCloseBox()
    {
        QVERIFY(openTraining(byButton));
        mainWindow().window()->close();
        QVERIFY(mainWindow().isLoaded());
        QCOMPARE(run.desktop->quits, 0);
        QVERIFY(click(trainingWindow(), trainingWindow::endTraining));
        QVERIFY(mainWindow().window()->isEnabled());
    }

    // A stopwatch running on the main window keeps counting while it is hidden.
    void mainStopwatchRunsOnDuringTraining()
    {
        QVERIFY(click(mainWindow(), mainWindow::start));
        QVERIFY(tick(mainWindow(), 10));
        QVERIFY(choose(mainWindow(), mainWindow::trainingItem));
        QVERIFY(!mainWindow().window()->isVisible());
        QVERIFY(tick(mainWindow(), 20));
        QVERIFY(click(trainingWindow(), trainingWindow::endTraining));
        QCOMPARE(caption(mainWindow(), mainWindow::timeLabel), QString("0:00:03:0"));
        QVERIFY(click(mainWindow(), mainWindow::stop));
        QCOMPARE(run.desktop->notices.size(), 1U);
    }

    void layout_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("face");
        // clang-format off
        QTest::newRow(trainingWindow::start)       << "スタート"         << QRect(16, 8, 105, 25)   << "IPAPGothic";
        QTest::newRow(trainingWindow::stop)        << "ストップ"         << QRect(16, 40, 105, 25)  << "IPAPGothic";
        QTest::newRow(trainingWindow::reset)       << "リセット"         << QRect(16, 72, 105, 25)  << "IPAPGothic";
        QTest::newRow(trainingWindow::endTraining) << "トレーニング終了" << QRect(136, 80, 137, 17) << "IPAPGothic";
        QTest::newRow(trainingWindow::timeCaption) << "タイム"           << QRect(176, 8, 81, 17)   << "MotoyaLMaru";
        QTest::newRow(trainingWindow::timeLabel)   << ""                 << QRect(152, 32, 121, 25) << "MotoyaLMaru";
        // clang-format on
    }

    // The training window's controls, named by the row, where the layout puts
    // them, all in view.
    void layout()
    {
        QVERIFY(openTraining(byButton));
        QCOMPARE(trainingWindow().window()->windowTitle(), QString("トレーニング"));
        QCOMPARE(trainingWindow().window()->size(), QSize(313, 103));
        QVERIFY(test::controlMatchesLayout(trainingWindow()));
        const auto* widget = control<QWidget>(trainingWindow(), QTest::currentDataTag());
        QVERIFY(trainingWindow().window()->rect().contains(widget->geometry()));
    }

    // No minimise, maximise or close button, and no system menu.
    void windowHasNoControlBox()
    {
        QVERIFY(openTraining(byButton));
        const Qt::WindowFlags flags = trainingWindow().window()->windowFlags();
        QVERIFY(!flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowSystemMenuHint));
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QCOMPARE(trainingWindow().window()->minimumSize(),
                 trainingWindow().window()->maximumSize());
    }

    // Tab runs Stop, Start, Reset, End training.
    void tabOrderFollowsTheLayout()
    {
        QVERIFY(openTraining(byButton));
        QStringList reached{QApplication::focusWidget()->objectName()};
        for (int i = 0; i < 4; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            reached << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(reached,
                 (QStringList{trainingWindow::stop, trainingWindow::start, trainingWindow::reset,
                              trainingWindow::endTraining, trainingWindow::stop}));
    }

    // The real timer runs the visible label.
    void realTimerCountsInView()
    {
        QVERIFY(openTraining(byButton));
        QVERIFY(click(trainingWindow(), trainingWindow::start));
        (void)QTest::qWaitFor([&] {
            return caption(trainingWindow(), trainingWindow::timeLabel) == QString("0:00:00:2");
        });
        QCOMPARE(caption(trainingWindow(), trainingWindow::timeLabel), QString("0:00:00:2"));
        QVERIFY(click(trainingWindow(), trainingWindow::stop));
    }

private:
    // Opens the training window by the Training button or menu item and makes it
    // the active window; false, with the test failed, when it did not open.
    [[nodiscard]] bool openTraining(const Step& way)
    {
        if (!play(mainWindow(), {way})) {
            return false;
        }
        [this] {
            QVERIFY(trainingWindow().isLoaded());
            QVERIFY(QTest::qWaitForWindowExposed(trainingWindow().window()));
            trainingWindow().window()->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(trainingWindow().window()));
        }();
        return !QTest::currentTestFailed();
    }

    // This accessor and the next share their names with the namespace aliases at the top. Before
    // "::" the compiler considers only namespaces and types, so mainWindow::start is a control
    // name and mainWindow() is this call.
    [[nodiscard]] const ui::MainWindow& mainWindow() const { return run.program->mainWindow(); }
    [[nodiscard]] const ui::TrainingWindow& trainingWindow() const
    {
        return run.program->trainingWindow();
    }
};

// Creates the QApplication that widgets need before any test function runs.
QTEST_MAIN(TestTraining)
#include "tst_trainingwindow.moc"
