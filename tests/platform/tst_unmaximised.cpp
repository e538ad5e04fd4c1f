// The windows' sizes are fixed: a window maximised anyway, as mutter does from
// the toolkit's own title bar on Wayland, goes back to its normal state, its
// place and its size. Notices too.
#include "core/judgement.h"
#include "tests/support/programtest.h"
#include "ui/about.h"
#include "ui/program.h"

#include <QMessageBox>
#include <QTest>
#include <QWindow>

using namespace kadrelo;
namespace mainWindow = kadrelo::names::mainWindow;
using kadrelo::test::Steps;

// Both tests take the same path: wait until the window is exposed, note its geometry, maximise it
// through its QWindow, let events run once, then compare state and geometry. The first does so for
// the program's own windows, the second for message boxes, from inside the function that receives
// the box.
class TestUnmaximised : public test::ProgramTest
{
    Q_OBJECT

private Q_SLOTS:
    void maximisedWindowGoesBack_data()
    {
        QTest::addColumn<Steps>("opening"); // what opens the window from the main window
        QTest::addColumn<QString>("window");
        // clang-format off
        QTest::newRow("main window")  << Steps{}                                                << QString(mainWindow::window);
        // The steps are played on the main window, which therefore needs none for itself.
        QTest::newRow("training")     << Steps{test::click(mainWindow::training)}               << QString(names::trainingWindow::window);
        QTest::newRow("instructions") << Steps{test::menuItem(mainWindow::instructionsItem)} << QString(names::instructionsWindow::window);
        // clang-format on
    }

    void maximisedWindowGoesBack()
    {
        QFETCH(Steps, opening);
        QFETCH(QString, window);
        ui::Program& program = *run.program;
        QVERIFY(test::play(program.mainWindow(), opening));
        const ui::Form* form = test::windowNamed(program, window);
        QVERIFY(form != nullptr);
        QWidget* widget = form->window();
        QVERIFY(QTest::qWaitForWindowExposed(widget));
        // Read only once the window is exposed, so that it is the geometry of a window really on
        // the screen.
        const QRect normal = widget->geometry();

        // Asked of the QWindow, past the widget, as a change from the desktop would come.
        widget->windowHandle()->showMaximized();
        QCoreApplication::processEvents();

        // The QWindow and the widget each keep a state, so both are checked.
        QCOMPARE(widget->windowHandle()->windowStates(), Qt::WindowNoState);
        QVERIFY(!widget->isMaximized());
        QCOMPARE(widget->geometry(), normal);
    }

    void maximisedNoticeGoesBack_data()
    {
        QTest::addColumn<bool>("about");
        QTest::newRow("judgement") << false;
        QTest::newRow("About") << true;
    }

    void maximisedNoticeGoesBack()
    {
        QFETCH(bool, about);
        ui::QtDesktop desktop;
        // Made before the notice is shown, so that it is ready for it. A failed check in here
        // leaves only this function, yet still fails the test.
        test::NextMessageBox box([](QMessageBox* notice) {
            QVERIFY(QTest::qWaitForWindowExposed(notice));
            const QRect normal = notice->geometry();
            notice->windowHandle()->showMaximized();
            QCoreApplication::processEvents();
            QCOMPARE(notice->windowHandle()->windowStates(), Qt::WindowNoState);
            QCOMPARE(notice->geometry(), normal);
        });
        desktop.show(about ? ui::aboutNotice() : *judgement("0:00:03:0"));
        // Without this the test would pass with nothing checked if no box came up.
        QVERIFY(box.answered());
    }
};

QTEST_MAIN(TestUnmaximised)
#include "tst_unmaximised.moc"
