// The windows' sizes are fixed: a window maximised anyway, as mutter does from
// the toolkit's own title bar on Wayland, goes back to its normal state, its
// place and its size. Notices too.
#include "core/judgement.h"
#include "tests/support/testsupport.h"
#include "ui/about.h"
#include "ui/program.h"

#include <QMessageBox>
#include <QTest>
#include <QWindow>

using namespace kadrelo;

class TestUnmaximised : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::quietOffscreenPlatform(); }

    void init() { QVERIFY(running.start()); }

    void cleanup() { running.finish(); }

    void maximisedWindowGoesBack_data()
    {
        QTest::addColumn<QString>("window");
        QTest::newRow("main window") << "main";
        QTest::newRow("training") << "training";
        QTest::newRow("instructions") << "instructions";
    }

    void maximisedWindowGoesBack()
    {
        QFETCH(QString, window);
        ui::Program& program = *running.program;
        QWidget* widget = program.mainWindow().window();
        if (window == QLatin1String("training")) {
            QVERIFY(test::click(program.mainWindow(), "Command5"));
            widget = program.trainingWindow().window();
        } else if (window == QLatin1String("instructions")) {
            QVERIFY(test::choose(program.mainWindow(), "use"));
            widget = program.instructionsWindow().window();
        }
        QVERIFY(QTest::qWaitForWindowExposed(widget));
        const QRect normal = widget->geometry();

        widget->windowHandle()->showMaximized();
        QCoreApplication::processEvents();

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
        test::NextMessageBox box([](QMessageBox* notice) {
            QVERIFY(QTest::qWaitForWindowExposed(notice));
            const QRect normal = notice->geometry();
            notice->windowHandle()->showMaximized();
            QCoreApplication::processEvents();
            QCOMPARE(notice->windowHandle()->windowStates(), Qt::WindowNoState);
            QCOMPARE(notice->geometry(), normal);
        });
        desktop.show(about ? ui::aboutNotice() : *judgement("0:00:03:0"));
        QVERIFY(box.answered());
    }

private:
    test::RunningProgram running;
};

QTEST_MAIN(TestUnmaximised)
#include "tst_unmaximised.moc"
