// The tick timer's contract: Interval 0 means no events, a running timer raises
// them, and a stop holds even against an event that was already due.
// The fixed waits and sleeps here are what is tested: that no event comes in a
// time in which a running timer would raise several, and what comes of a
// program busy for a given time.
#include "platform/tick/intervaltimer.h"

#include <QSignalSpy>
#include <QTest>

#include <chrono>
#include <thread>

using kadrelo::platform::IntervalTimer;

class TestIntervalTimer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A new timer, and one given Interval 0, raises nothing.
    void zeroIntervalRaisesNothing()
    {
        IntervalTimer timer(nullptr);
        QSignalSpy spy(&timer, &IntervalTimer::timer);
        QTest::qWait(60);
        timer.setInterval(10);
        timer.setInterval(0);
        QTest::qWait(60);
        QCOMPARE(spy.count(), 0);
        QCOMPARE(timer.interval(), 0);
    }

    // A running timer keeps raising events until it is stopped.
    void runningTimerRaisesEvents()
    {
        IntervalTimer timer(nullptr);
        QSignalSpy spy(&timer, &IntervalTimer::timer);
        timer.setInterval(5);
        QVERIFY(QTest::qWaitFor([&] { return spy.count() >= 3; }));
        timer.setInterval(0);
        const auto counted = spy.count();
        QTest::qWait(40);
        QCOMPARE(spy.count(), counted);
    }

    // An event that fell due while the program was busy is not delivered after
    // the stop that followed it.
    void stopDropsAnEventAlreadyDue()
    {
        IntervalTimer timer(nullptr);
        QSignalSpy spy(&timer, &IntervalTimer::timer);
        timer.setInterval(5);
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        timer.setInterval(0);
        QTest::qWait(40);
        QCOMPARE(spy.count(), 0);
    }

    // A late event counts once, however many periods it was late.
    void lateEventCountsOnce()
    {
        IntervalTimer timer(nullptr);
        QSignalSpy spy(&timer, &IntervalTimer::timer);
        timer.setInterval(5);
        std::this_thread::sleep_for(std::chrono::milliseconds(32));
        QCoreApplication::processEvents();
        timer.setInterval(0);
        QCOMPARE(spy.count(), 1);
    }
};

QTEST_MAIN(TestIntervalTimer)
#include "tst_intervaltimer.moc"
