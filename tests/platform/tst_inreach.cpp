// Nobody is stranded behind a main window that takes no input: the training
// window or a notice that the desktop minimised or hid comes back as soon as
// the player reaches for a window behind it, and End training brings the main
// window back from wherever the desktop put it; only a reach brings a window
// back, and what the player does to the windows meanwhile is left alone. A
// Wayland compositor tells the program neither that it minimised a window nor
// that it hid one; all it sees is that the window is no longer exposed
// (drawn), which the tests set as the platform plugin does when it learns so.
#include "core/judgement.h"
#include "tests/support/programtest.h"
#include "ui/program.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QTest>
#include <QWindow>
#include <private/qwindow_p.h>

#include <cstdint>

using namespace kadrelo;
namespace mainWindow = kadrelo::names::mainWindow;
namespace trainingWindow = kadrelo::names::trainingWindow;
using kadrelo::test::Step;

namespace {

// How the desktop took a window out of view.
enum class Away : std::uint8_t {
    Minimised, // an X11 window manager minimised it, and said so
    Undrawn,   // a compositor minimised or hid it without a word
};

// How the player reaches for a window behind.
enum class Reach : std::uint8_t {
    Activate, // the player, at another program, picks it in a task bar
    Click,    // a click on it, although it is disabled
    Before,   // the desktop activated it at once, the window goes out of view after
    PassedOn, // the desktop hands it the focus once it took the window away (a
              // workspace, a scratchpad, minimised): no reach, until a click
};

// What Qt does when the platform says a window is or is no longer exposed. The
// offscreen platform never says "no longer" of a shown window.
void setExposed(QWidget* window, bool exposed)
{
    QWindow* handle = window->windowHandle();
    QWindowPrivate::get(handle)->exposed = exposed;
    QExposeEvent event(exposed ? QRegion(QRect(QPoint(), handle->size())) : QRegion());
    QCoreApplication::sendEvent(handle, &event);
}

void takeAway(QWidget* window, Away how)
{
    if (how == Away::Minimised) {
        window->setWindowState(window->windowState() | Qt::WindowMinimized);
    } else {
        setExposed(window, false);
    }
}

void reachFor(QWidget* window)
{
    window->activateWindow();
}

void click(QWidget* window)
{
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, QPoint(10, 40));
}

[[nodiscard]] bool inView(const QWidget* window)
{
    return window->isVisible() && !window->isMinimized() && window->windowHandle()->isExposed();
}

// Counts how often the program shows a window anew; the window system's own
// show events, as a window comes back from minimised, are not the program's.
class ShowCount final : public QObject
{
public:
    explicit ShowCount(QWidget* window) { window->installEventFilter(this); }
    int shows = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && !event->spontaneous()) {
            ++shows;
        }
        return QObject::eventFilter(watched, event);
    }
};

// Counts how often a window comes back from minimised, whoever brings it.
class RestoreCount final : public QObject
{
public:
    explicit RestoreCount(QWidget* window) : window_(window) { window->installEventFilter(this); }
    int restores = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::WindowStateChange && watched == window_) {
            const auto* change = static_cast<const QWindowStateChangeEvent*>(event);
            if ((change->oldState() & Qt::WindowMinimized) != 0 && !window_->isMinimized()) {
                ++restores;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* window_;
};

} // namespace

Q_DECLARE_METATYPE(Away)
Q_DECLARE_METATYPE(Reach)

class TestInReach : public test::ProgramTest
{
    Q_OBJECT

private Q_SLOTS:
    void trainingComesBack_data()
    {
        QTest::addColumn<Away>("away");
        QTest::addColumn<Reach>("reach");
        QTest::newRow("undrawn, main window activated") << Away::Undrawn << Reach::Activate;
        QTest::newRow("undrawn, main window clicked") << Away::Undrawn << Reach::Click;
        QTest::newRow("undrawn after the main window was activated")
            << Away::Undrawn << Reach::Before;
        QTest::newRow("undrawn, the focus passed on, then clicked")
            << Away::Undrawn << Reach::PassedOn;
        QTest::newRow("minimised, main window activated") << Away::Minimised << Reach::Activate;
        QTest::newRow("minimised, the focus passed on, then clicked")
            << Away::Minimised << Reach::PassedOn;
    }

    void trainingComesBack()
    {
        QFETCH(Away, away);
        QFETCH(Reach, reach);
        QVERIFY(openTraining());
        ui::Program& program = *run.program;
        QWidget* main = program.mainWindow().window();
        QWidget* training = program.trainingWindow().window();
        const ShowCount count(training);
        QWindow elsewhere; // another program's window

        if (reach == Reach::Before) {
            reachFor(main);
            (void)QTest::qWaitFor(
                [&] { return QGuiApplication::focusWindow() == main->windowHandle(); });
            QCOMPARE(QGuiApplication::focusWindow(), main->windowHandle());
        } else if (reach == Reach::Activate) {
            elsewhere.show();
            elsewhere.requestActivate();
            (void)QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == &elsewhere; });
            QCOMPARE(QGuiApplication::focusWindow(), &elsewhere);
        }
        takeAway(training, away);
        QVERIFY(!inView(training));
        if (reach == Reach::PassedOn) {
            // The player's doing: it stays away until the player reaches for
            // the main window.
            reachFor(main);
            QTest::qWait(600);
            QVERIFY(!inView(training));
            QCOMPARE(count.shows, 0);
        }
        if (reach == Reach::Activate) {
            reachFor(main);
        } else if (reach != Reach::Before) {
            click(main);
        }

        QVERIFY(QTest::qWaitFor([&] { return inView(training); }));
        (void)QTest::qWaitFor(
            [&] { return QGuiApplication::focusWindow() == training->windowHandle(); });
        QCOMPARE(QGuiApplication::focusWindow(), training->windowHandle());
        QVERIFY(!main->isEnabled());
        // Once, not again and again: a fixed wait, as what is checked is that
        // nothing more happens.
        QTest::qWait(600);
        QVERIFY2(count.shows <= 1, qPrintable(QString::number(count.shows)));
        QVERIFY(inView(training));
        QVERIFY(test::click(program.trainingWindow(), trainingWindow::endTraining));
        QVERIFY(inView(main));
        QVERIFY(main->isEnabled());
    }

    // The desktop minimised the whole program: nothing comes back by itself,
    // and the training window comes back with the main window.
    void trainingStaysAwayWithTheMainWindow()
    {
        QVERIFY(openTraining());
        ui::Program& program = *run.program;
        QWidget* main = program.mainWindow().window();
        QWidget* training = program.trainingWindow().window();
        const ShowCount count(training);

        takeAway(main, Away::Undrawn);
        takeAway(training, Away::Undrawn);
        // Another program's window has the focus.
        QWindow elsewhere;
        elsewhere.show();
        elsewhere.requestActivate();
        (void)QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == &elsewhere; });
        QCOMPARE(QGuiApplication::focusWindow(), &elsewhere);
        // A fixed wait, as what is checked is that nothing comes back.
        QTest::qWait(600);
        QVERIFY(!training->windowHandle()->isExposed());
        QCOMPARE(count.shows, 0);

        setExposed(main, true);
        reachFor(main);
        QVERIFY(QTest::qWaitFor([&] { return inView(training); }));
        QCOMPARE(count.shows, 1);
    }

    void reachIsAnsweredOnce_data()
    {
        QTest::addColumn<Away>("away");
        QTest::newRow("undrawn") << Away::Undrawn;
        QTest::newRow("minimised") << Away::Minimised;
    }

    // A reach while the training window is in view is answered by nothing,
    // and forgotten: when the window goes out of view later (sent to another
    // workspace, minimised), that is the player's doing and it stays away,
    // until the player reaches for the main window again.
    void reachIsAnsweredOnce()
    {
        QFETCH(Away, away);
        QVERIFY(openTraining());
        ui::Program& program = *run.program;
        QWidget* main = program.mainWindow().window();
        QWidget* training = program.trainingWindow().window();
        const ShowCount shows(training);
        const RestoreCount restores(training);

        reachFor(main);
        (void)QTest::qWaitFor(
            [&] { return QGuiApplication::focusWindow() == main->windowHandle(); });
        QCOMPARE(QGuiApplication::focusWindow(), main->windowHandle());
        // Fixed waits, as what is checked is that nothing answers the reach,
        // then or later.
        QTest::qWait(600);
        QVERIFY(inView(training));
        takeAway(training, away);
        QTest::qWait(600);
        QVERIFY(!inView(training));
        QCOMPARE(shows.shows + restores.restores, 0);

        click(main);
        QVERIFY(QTest::qWaitFor([&] { return inView(training); }));
    }

    // Minimising the training window, then half a second later the main
    // window, minimises the program: the training window does not flash
    // back in between, and both stay minimised.
    void programMinimisedAWindowAtATime()
    {
        QVERIFY(openTraining());
        ui::Program& program = *run.program;
        QWidget* main = program.mainWindow().window();
        QWidget* training = program.trainingWindow().window();
        const ShowCount shows(training);
        const RestoreCount restores(training);

        // Fixed waits: the player's pace, and then the time in which nothing
        // may come back.
        takeAway(training, Away::Minimised);
        QTest::qWait(500);
        takeAway(main, Away::Minimised);
        QTest::qWait(600);
        QVERIFY(training->isMinimized());
        QVERIFY(main->isMinimized());
        QCOMPARE(shows.shows + restores.restores, 0);
    }

    void noticeComesBack_data()
    {
        QTest::addColumn<bool>("inTraining");
        QTest::addColumn<Away>("away");
        QTest::newRow("About, undrawn") << false << Away::Undrawn;
        QTest::newRow("About, minimised") << false << Away::Minimised;
        QTest::newRow("judgement in training, undrawn") << true << Away::Undrawn;
    }

    // A notice blocks every window; reaching for any of them brings it back,
    // still up and waiting for its OK.
    void noticeComesBack()
    {
        QFETCH(bool, inTraining);
        QFETCH(Away, away);
        QVERIFY(moveToTheRealDesktop());
        ui::Program& program = *real.program;
        QWidget* behind = program.mainWindow().window();
        if (inTraining) {
            QVERIFY(test::click(program.mainWindow(), mainWindow::training));
            QVERIFY(test::click(program.trainingWindow(), trainingWindow::start));
            QVERIFY(test::tick(program.trainingWindow(), 30));
            behind = program.trainingWindow().window();
        }
        int shows = 0;
        test::NextMessageBox box([&](QMessageBox* notice) {
            QVERIFY(QTest::qWaitForWindowExposed(notice));
            const ShowCount count(notice);
            takeAway(notice, away);
            QVERIFY(!inView(notice));
            reachFor(behind);
            QVERIFY(QTest::qWaitFor([&] { return inView(notice); }));
            (void)QTest::qWaitFor(
                [&] { return QGuiApplication::focusWindow() == notice->windowHandle(); });
            QCOMPARE(QGuiApplication::focusWindow(), notice->windowHandle());
            // A fixed wait, as what is checked is that it stays up and once.
            QTest::qWait(600);
            QCOMPARE(QApplication::activeModalWidget(), notice);
            shows = count.shows;
        });
        if (inTraining) {
            QVERIFY(test::click(program.trainingWindow(), trainingWindow::stop));
        } else {
            QVERIFY(test::choose(program.mainWindow(), mainWindow::aboutItem));
        }
        QVERIFY(box.answered());
        QVERIFY2(shows <= 1, qPrintable(QString::number(shows)));
    }

    void endTrainingBringsTheMainWindowBack_data()
    {
        QTest::addColumn<Step>("opening");
        QTest::addColumn<bool>("takenAway");
        QTest::addColumn<Away>("away");
        const Step button = test::click(mainWindow::training);
        const Step item = test::menuItem(mainWindow::trainingItem);
        // clang-format off
        QTest::newRow("disabled, minimised") << button << true  << Away::Minimised;
        QTest::newRow("disabled, undrawn")   << button << true  << Away::Undrawn;
        QTest::newRow("hidden by the menu")  << item   << false << Away::Undrawn;
        // clang-format on
    }

    // Whatever the desktop did to the main window meanwhile, End training
    // leaves it shown, drawn, enabled and in front.
    void endTrainingBringsTheMainWindowBack()
    {
        QFETCH(Step, opening);
        QFETCH(bool, takenAway);
        QFETCH(Away, away);
        ui::Program& program = *run.program;
        QWidget* main = program.mainWindow().window();
        QVERIFY(test::play(program.mainWindow(), {opening}));
        QVERIFY(QTest::qWaitForWindowExposed(program.trainingWindow().window()));
        if (takenAway) {
            takeAway(main, away);
            QVERIFY(!inView(main));
        }
        QVERIFY(test::click(program.trainingWindow(), trainingWindow::endTraining));
        QVERIFY(QTest::qWaitFor([&] { return inView(main); }));
        QVERIFY(main->isEnabled());
        (void)QTest::qWaitFor(
            [&] { return QGuiApplication::focusWindow() == main->windowHandle(); });
        QCOMPARE(QGuiApplication::focusWindow(), main->windowHandle());
    }

private:
    // By the button, which leaves the main window disabled behind it.
    [[nodiscard]] bool openTraining()
    {
        ui::Program& program = *run.program;
        return test::click(program.mainWindow(), mainWindow::training) &&
               QTest::qWaitForWindowExposed(program.trainingWindow().window());
    }
};

QTEST_MAIN(TestInReach)
#include "tst_inreach.moc"
