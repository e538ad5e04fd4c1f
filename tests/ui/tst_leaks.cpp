// A thousand visits to the training and instructions windows and a thousand
// games leave nothing behind: every widget a visit creates is gone after it.
// Under the sanitizer build, LeakSanitizer checks that nothing was lost either.
#include "program.h"
#include "testsupport.h"

#include <memory>

using namespace kadrelo;
using kadrelo::test::choose;
using kadrelo::test::click;
using kadrelo::test::tick;

class TestLeaks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::quietOffscreenPlatform(); }

    void thousandVisitsAndGamesKeepNothing()
    {
        test::readyApplication();
        test::FakeDesktop desktop;
        ui::Program program(desktop);
        program.start();
        QVERIFY(QTest::qWaitForWindowExposed(program.form1().window()));

        // False, with the test failed, at the first control that is not there.
        const auto cycle = [&](int n) {
            const bool played =
                click(program.form1(), "Command5") && click(program.form3(), "Command1") &&
                tick(program.form3(), 30) && click(program.form3(), "Command2") &&
                click(program.form3(), "Command3") && // the training count outlives the window
                click(program.form3(), "Command4") && choose(program.form1(), "use") &&
                click(program.form2(), "Command1") && click(program.form1(), "Command1") &&
                tick(program.form1(), 29 + n % 3) && click(program.form1(), "Command2") &&
                click(program.form1(), "Command3") &&
                click(program.form1(), "Command4"); // the list is the one thing meant to grow
            test::flushDeletes();
            return played;
        };

        QVERIFY(cycle(0));
        const auto baseline = QApplication::allWidgets().size();
        for (int n = 1; n <= 1000; ++n) {
            QVERIFY(cycle(n));
            QCOMPARE(QApplication::allWidgets().size(), baseline);
        }
        QCOMPARE(desktop.notices.size(), 2002U); // a judged time at every stop
        QCOMPARE(desktop.beeps, 1001);
    }
};

QTEST_MAIN(TestLeaks)
#include "tst_leaks.moc"
