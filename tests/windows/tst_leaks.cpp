// A thousand visits to the training and instructions windows and a thousand
// games leave nothing behind: every widget a visit creates is gone after it.
// Under the sanitizer build, LeakSanitizer checks that nothing was lost either.
#include "tests/support/programtest.h"
#include "tests/support/visitcycle.h"

using namespace kadrelo;

class TestLeaks : public test::ProgramTest
{
    Q_OBJECT

private Q_SLOTS:
    void thousandVisitsAndGamesKeepNothing()
    {
        test::TestPlayer player;
        // The main window's time runs 29, 30, 31 tenths: a judged time at every stop.
        const auto cycle = [&](int n) {
            const bool played = playthrough::visitAndGame(*run.program, player, 29 + n % 3);
            test::flushDeletes();
            return played;
        };

        QVERIFY(cycle(0));
        const auto baseline = QApplication::allWidgets().size();
        for (int n = 1; n <= 1000; ++n) {
            QVERIFY(cycle(n));
            QCOMPARE(QApplication::allWidgets().size(), baseline);
        }
        QCOMPARE(run.desktop->notices.size(), 2002U); // a judged time at every stop
        QCOMPARE(run.desktop->beeps, 1001);
    }
};

QTEST_MAIN(TestLeaks)
#include "tst_leaks.moc"
