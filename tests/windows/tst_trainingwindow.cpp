// The training window: its button states, the visible stopwatch that keeps its
// count between visits, and the way back to the main window.
#include "testsupport.h"

#include <memory>

using namespace kadrelo;
namespace form1 = kadrelo::test::form1;
namespace form3 = kadrelo::test::form3;
using kadrelo::test::caption;
using kadrelo::test::choose;
using kadrelo::test::click;
using kadrelo::test::control;
using kadrelo::test::enabledStates;
using kadrelo::test::interval;
using kadrelo::test::play;
using kadrelo::test::tick;

namespace {

const QStringList trainingButtons{"Command1", "Command2", "Command3", "Command4"};

} // namespace

class TestForm3 : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::quietOffscreenPlatform(); }

    void init() { QVERIFY(run.start()); }
    void cleanup() { run.finish(); }

    void opening_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("form1Visible");
        QTest::addColumn<bool>("form1Enabled");
        QTest::newRow("Training button") << form1::training << true << false;
        QTest::newRow("Training menu item") << "practice" << false << true;
    }

    // The button keeps the main window in view but disabled, the menu item hides
    // it; either way the training window opens with all four buttons enabled.
    void opening()
    {
        QFETCH(QString, way);
        QVERIFY(openTraining(way));
        QTEST(form1().window()->isVisible(), "form1Visible");
        QTEST(form1().window()->isEnabled(), "form1Enabled");
        QVERIFY(form3().window()->isVisible());
        QCOMPARE(enabledStates(form3(), trainingButtons), QString("TTTT"));
        QCOMPARE(caption(form3(), form3::timeLabel), QString());
        QCOMPARE(form3().window()->focusWidget(), control<QWidget>(form3(), form3::stop));
    }

    void buttonStates_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("enabled");
        QTest::addColumn<int>("interval");
        QTest::newRow("Start") << QStringList{form3::start} << "FTFT" << 100;
        QTest::newRow("Start, Stop") << QStringList{form3::start, form3::stop} << "FFTT" << 0;
        QTest::newRow("Start, Stop, Reset")
            << QStringList{form3::start, form3::stop, form3::reset} << "TFFT" << 0;
        QTest::newRow("Stop first") << QStringList{form3::stop} << "FFTT" << 0;
        QTest::newRow("Reset first") << QStringList{form3::reset} << "TFFT" << 0;
        QTest::newRow("disabled Start and Reset do nothing while running")
            << QStringList{form3::start, form3::start, form3::reset} << "FTFT" << 100;
    }

    void buttonStates()
    {
        QFETCH(QStringList, steps);
        QVERIFY(openTraining(form1::training));
        QVERIFY(play(form3(), steps));
        QTEST(enabledStates(form3(), trainingButtons), "enabled");
        QTEST(interval(form3()), "interval");
    }

    // Stop right after opening captures the empty label: no notice, nothing shown.
    void stopFirstShowsNoNotice()
    {
        QVERIFY(openTraining(form1::training));
        QVERIFY(click(form3(), form3::stop));
        QVERIFY(run.desktop->notices.empty());
        QCOMPARE(caption(form3(), form3::timeLabel), QString());
    }

    // The running time is in view, and the stopped time stays in view after the notice.
    void stopAtThreeSecondsCongratulatesAndKeepsTheTime()
    {
        QVERIFY(openTraining(form1::training));
        QVERIFY(click(form3(), form3::start));
        QVERIFY(tick(form3(), 30));
        QCOMPARE(caption(form3(), form3::timeLabel), QString("0:00:03:0"));
        QVERIFY(click(form3(), form3::stop));
        QCOMPARE(run.desktop->notices.size(), 1U);
        QCOMPARE(run.desktop->notices[0].prompt, QString::fromUtf8("いいですねー！！"));
        QCOMPARE(run.desktop->notices[0].style, NoticeStyle::Information);
        QCOMPARE(caption(form3(), form3::timeLabel), QString("0:00:03:0"));
    }

    // The count outlives the window: only Reset returns it to zero.
    void countSurvivesEndTraining_data()
    {
        QTest::addColumn<QStringList>("firstVisit");
        QTest::addColumn<QStringList>("secondVisit");
        QTest::addColumn<QString>("firstTick");
        QTest::newRow("Start again continues the kept count")
            << QStringList{form3::start, "tick:15"} << QStringList{form3::start} << "0:00:01:6";
        QTest::newRow("Reset, then Start, begins at one tenth")
            << QStringList{form3::start, "tick:29", form3::stop}
            << QStringList{form3::reset, form3::start} << "0:00:00:1";
    }

    void countSurvivesEndTraining()
    {
        QFETCH(QStringList, firstVisit);
        QFETCH(QStringList, secondVisit);
        QVERIFY(openTraining(form1::training));
        QVERIFY(play(form3(), firstVisit));
        QVERIFY(click(form3(), form3::endTraining));
        test::flushDeletes();

        QVERIFY(openTraining(form1::training));
        QCOMPARE(caption(form3(), form3::timeLabel), QString());
        QCOMPARE(enabledStates(form3(), trainingButtons), QString("TTTT"));
        QVERIFY(play(form3(), secondVisit));
        QVERIFY(tick(form3()));
        QTEST(caption(form3(), form3::timeLabel), "firstTick");
    }

    void leaving_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("byCloseRequest");
        QTest::newRow("button, End training") << form1::training << false;
        QTest::newRow("menu item, End training") << "practice" << false;
        QTest::newRow("button, close request") << form1::training << true;
        QTest::newRow("menu item, close request") << "practice" << true;
    }

    // End training, or a window manager's close request, works while the
    // training stopwatch runs, ends its timer, and leaves the main window shown
    // and enabled.
    void leaving()
    {
        QFETCH(QString, way);
        QFETCH(bool, byCloseRequest);
        QVERIFY(openTraining(way));
        QVERIFY(click(form3(), form3::start));
        QVERIFY(tick(form3(), 4));
        QPointer<ui::IntervalTimer> timer = control<ui::IntervalTimer>(form3(), "Timer1");
        if (byCloseRequest) {
            form3().window()->close();
        } else {
            QVERIFY(click(form3(), form3::endTraining));
        }
        QVERIFY(!form3().isLoaded());
        QVERIFY(form1().window()->isVisible());
        QVERIFY(form1().window()->isEnabled());
        QCOMPARE(run.desktop->quits, 0);
        QVERIFY(timer.isNull() || timer->interval() == 0);
        test::flushDeletes();
        QVERIFY(timer.isNull());
    }

    // The main window cannot be closed while it waits, disabled, for training to end.
    void disabledMainWindowIgnoresItsCloseBox()
    {
        QVERIFY(openTraining(form1::training));
        form1().window()->close();
        QVERIFY(form1().isLoaded());
        QCOMPARE(run.desktop->quits, 0);
        QVERIFY(click(form3(), form3::endTraining));
        QVERIFY(form1().window()->isEnabled());
    }

    // A stopwatch running on the main window keeps counting while it is hidden.
    void mainStopwatchRunsOnDuringTraining()
    {
        QVERIFY(click(form1(), form1::start));
        QVERIFY(tick(form1(), 10));
        QVERIFY(choose(form1(), "practice"));
        QVERIFY(!form1().window()->isVisible());
        QVERIFY(tick(form1(), 20));
        QVERIFY(click(form3(), form3::endTraining));
        QCOMPARE(caption(form1(), form1::timeLabel), QString("0:00:03:0"));
        QVERIFY(click(form1(), form1::stop));
        QCOMPARE(run.desktop->notices.size(), 1U);
    }

    void layout_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("face");
        QTest::newRow("Command1") << "スタート" << QRect(16, 8, 105, 25) << "IPAPGothic";
        QTest::newRow("Command2") << "ストップ" << QRect(16, 40, 105, 25) << "IPAPGothic";
        QTest::newRow("Command3") << "リセット" << QRect(16, 72, 105, 25) << "IPAPGothic";
        QTest::newRow("Command4") << "トレーニング終了" << QRect(136, 80, 137, 17) << "IPAPGothic";
        QTest::newRow("Label2") << "タイム" << QRect(176, 8, 81, 17) << "MotoyaLMaru";
        QTest::newRow("Label1") << "" << QRect(152, 32, 121, 25) << "MotoyaLMaru";
    }

    // The training window's controls, named by the row, where the layout puts
    // them, all in view.
    void layout()
    {
        QVERIFY(openTraining(form1::training));
        QCOMPARE(form3().window()->windowTitle(), QString("トレーニング"));
        QCOMPARE(form3().window()->size(), QSize(313, 103));
        QVERIFY(test::controlMatchesLayout(form3()));
        const auto* widget = control<QWidget>(form3(), QTest::currentDataTag());
        QVERIFY(form3().window()->rect().contains(widget->geometry()));
    }

    // No minimise, maximise or close button, and no system menu.
    void windowHasNoControlBox()
    {
        QVERIFY(openTraining(form1::training));
        const Qt::WindowFlags flags = form3().window()->windowFlags();
        QVERIFY(!flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowSystemMenuHint));
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QCOMPARE(form3().window()->minimumSize(), form3().window()->maximumSize());
    }

    // Tab runs Stop, Start, Reset, End training.
    void tabOrderFollowsTheLayout()
    {
        QVERIFY(openTraining(form1::training));
        QStringList reached{QApplication::focusWidget()->objectName()};
        for (int i = 0; i < 4; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            reached << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(reached,
                 (QStringList{"Command2", "Command1", "Command3", "Command4", "Command2"}));
    }

    // The real timer runs the visible label.
    void realTimerCountsInView()
    {
        QVERIFY(openTraining(form1::training));
        QVERIFY(click(form3(), form3::start));
        (void)QTest::qWaitFor([&] { return caption(form3(), form3::timeLabel) == "0:00:00:2"; });
        QCOMPARE(caption(form3(), form3::timeLabel), QString("0:00:00:2"));
        QVERIFY(click(form3(), form3::stop));
    }

private:
    // Opens the training window by the Training button or menu item and makes it
    // the active window; false, with the test failed, when it did not open.
    [[nodiscard]] bool openTraining(const QString& way)
    {
        const bool asked = way == "practice" ? choose(form1(), "practice")
                                             : click(form1(), way.toLatin1().constData());
        if (!asked) {
            return false;
        }
        [this] {
            QVERIFY(form3().isLoaded());
            QVERIFY(QTest::qWaitForWindowExposed(form3().window()));
            form3().window()->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(form3().window()));
        }();
        return !QTest::currentTestFailed();
    }

    [[nodiscard]] const ui::Form1& form1() const { return run.program->form1(); }
    [[nodiscard]] const ui::Form3& form3() const { return run.program->form3(); }

    test::RunningProgram run;
};

QTEST_MAIN(TestForm3)
#include "tst_trainingwindow.moc"
