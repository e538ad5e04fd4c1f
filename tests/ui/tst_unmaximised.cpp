// The windows' sizes are fixed: a window maximised anyway, as mutter does from
// the toolkit's own title bar on Wayland, goes back to its normal state, its
// place and its size.
#include "program.h"
#include "testsupport.h"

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
        QWidget* widget = program.form1().window();
        if (window == QLatin1String("training")) {
            QVERIFY(test::click(program.form1(), "Command5"));
            widget = program.form3().window();
        } else if (window == QLatin1String("instructions")) {
            QVERIFY(test::choose(program.form1(), "use"));
            widget = program.form2().window();
        }
        QVERIFY(QTest::qWaitForWindowExposed(widget));
        const QRect normal = widget->geometry();

        widget->windowHandle()->showMaximized();
        QCoreApplication::processEvents();

        QCOMPARE(widget->windowHandle()->windowStates(), Qt::WindowNoState);
        QVERIFY(!widget->isMaximized());
        QCOMPARE(widget->geometry(), normal);
    }

private:
    test::RunningProgram running;
};

QTEST_MAIN(TestUnmaximised)
#include "tst_unmaximised.moc"
