// The game as a keyboard-only player meets it: key events delivered through
// the windows, as the platform delivers them. The focus follows the game from
// Start to Stop to Again (or Reset) and back, so Space alone plays on, also
// after training; a key held down presses a button once; a notice waits for a
// fresh key press, so a held key cannot dismiss it unread.
#include "tests/support/programtest.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QMessageBox>
#include <QWindow>

#include <cstdint>

using namespace kadrelo;
namespace mainWindow = kadrelo::names::mainWindow;
namespace trainingWindow = kadrelo::names::trainingWindow;
using kadrelo::test::choose;
using kadrelo::test::click;
using kadrelo::test::control;
using kadrelo::test::focusOn;
using kadrelo::test::interval;
using kadrelo::test::menuItem;
using kadrelo::test::play;
using kadrelo::test::Step;
using kadrelo::test::Steps;
using kadrelo::test::textBoxText;
using kadrelo::test::tick;

namespace {

// The window a row of a table plays on.
enum class Window : std::uint8_t { Main, Training };

// The main window's game brought to each of its states by its buttons.
const Steps ready;
const Steps running{click(mainWindow::start)};
const Steps stopped{click(mainWindow::start), click(mainWindow::stop)};

QString windowName(Window window)
{
    return QString::fromLatin1(window == Window::Main ? mainWindow::window
                                                      : trainingWindow::window);
}

// The control that has the keyboard focus in the window: the one that a key
// pressed there reaches.
QString focusIn(const ui::Form& form)
{
    if (!form.isLoaded()) {
        return QStringLiteral("(unloaded)");
    }
    QWidget* focused = form.window()->focusWidget();
    return focused != nullptr ? focused->objectName() : QString();
}

// Active, and the window that key events go to: a secondary window may be
// the active widget a moment before the platform hands it the keyboard.
bool activate(const ui::Form& form)
{
    QWidget* window = form.window();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window) && QTest::qWaitFor([window] {
               return QGuiApplication::focusWindow() == window->windowHandle();
           });
}

// A key pressed and released on a window, or only pressed, with or without the
// auto-repeat mark that the platform gives the presses of a key held down.
void press(QWidget* window, Qt::Key key, bool autoRepeat = false)
{
    qt_handleKeyEvent(window->windowHandle(), QEvent::KeyPress, key, Qt::NoModifier,
                      key == Qt::Key_Return ? QStringLiteral("\r") : QString(), autoRepeat);
}

void release(QWidget* window, Qt::Key key)
{
    qt_handleKeyEvent(window->windowHandle(), QEvent::KeyRelease, key, Qt::NoModifier,
                      key == Qt::Key_Return ? QStringLiteral("\r") : QString());
}

// A key event with the time stamp the platform would give it, delivered to
// the control with the focus in the window.
void deliver(QWidget* window, QEvent::Type type, Qt::Key key, quint64 timestamp,
             bool autoRepeat = false)
{
    QKeyEvent event(type, key, Qt::NoModifier,
                    key == Qt::Key_Return ? QStringLiteral("\r") : QString(), autoRepeat);
    event.setTimestamp(timestamp);
    QWidget* focused = window->focusWidget();
    QApplication::sendEvent(focused != nullptr ? focused : window, &event);
}

// The text a key types, as the platform gives it.
QString typed(Qt::Key key)
{
    if (key == Qt::Key_Space) {
        return QStringLiteral(" ");
    }
    return key == Qt::Key_Return || key == Qt::Key_Enter ? QStringLiteral("\r") : QString();
}

// A key event delivered to the window that has the focus at that moment, as
// the platform delivers keys also when a press opens or closes a window.
void deliverToFocus(QEvent::Type type, Qt::Key key, Qt::KeyboardModifiers modifiers, bool repeated)
{
    QWindow* focused = QGuiApplication::focusWindow();
    QVERIFY(focused != nullptr);
    qt_handleKeyEvent(focused, type, key, modifiers, typed(key), repeated);
}

// The rest of a key held down after its first press: pairs of a release and a
// press marked as repeated, some 30 ms apart, then the release as the key
// comes up. The fixed waits are the keyboard's own pace: what is tested is how
// the program takes key events spread out in time as a held key sends them.
void keepHolding(Qt::Key key, Qt::KeyboardModifiers modifiers, int repeats)
{
    for (int i = 0; i < repeats; ++i) {
        QTest::qWait(30);
        deliverToFocus(QEvent::KeyRelease, key, modifiers, true);
        deliverToFocus(QEvent::KeyPress, key, modifiers, true);
    }
    QTest::qWait(30);
    deliverToFocus(QEvent::KeyRelease, key, modifiers, false);
}

void hold(Qt::Key key, Qt::KeyboardModifiers modifiers, int repeats)
{
    deliverToFocus(QEvent::KeyPress, key, modifiers, false);
    keepHolding(key, modifiers, repeats);
}

// Every click of every button of the program, in order, by the button's
// window and name (a message box's by its text): the buttons there are now and
// those of windows opened later.
class ClickLog final : public QObject
{
public:
    ClickLog()
    {
        const auto windows = QApplication::topLevelWidgets();
        for (QWidget* window : windows) {
            const auto buttons = window->findChildren<QAbstractButton*>();
            for (QAbstractButton* button : buttons) {
                watch(button);
            }
        }
        qApp->installEventFilter(this);
    }

    QStringList clicks;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Polish) {
            if (auto* button = qobject_cast<QAbstractButton*>(watched)) {
                watch(button);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void watch(QAbstractButton* button)
    {
        if (watched_.contains(button)) {
            return;
        }
        watched_.append(button);
        connect(button, &QAbstractButton::clicked, this, [this, button] {
            const QString name =
                button->objectName().isEmpty() ? button->text() : button->objectName();
            clicks << (button->window()->objectName() + " " + name).trimmed();
        });
    }

    QList<QAbstractButton*> watched_;
};

void keyClick(const ui::Form& form, Qt::Key key)
{
    QTest::keyClick(form.window()->windowHandle(), key);
}

// Dismisses the box with a fresh Return, the way a keyboard player does.
void dismissWithReturn(QMessageBox* box)
{
    QWidget* window = box->window();
    QVERIFY(QTest::qWaitForWindowActive(window));
    press(window, Qt::Key_Return);
    release(window, Qt::Key_Return);
}

} // namespace

Q_DECLARE_METATYPE(Window)

class TestKeyboard : public test::ProgramTest
{
    Q_OBJECT

private Q_SLOTS:
    void focusAfterEachCommand_data()
    {
        QTest::addColumn<Window>("window");
        QTest::addColumn<Steps>("before");  // buttons clicked or menu items chosen
        QTest::addColumn<QString>("focus"); // the control with the focus
        QTest::addColumn<Step>("command");  // a button pressed with Space, or a menu item
        QTest::addColumn<QString>("focusAfter");

        const Window main = Window::Main;
        const Window training = Window::Training;
        const Steps trainingRunning{click(trainingWindow::start)};
        const Steps trainingStopped{click(trainingWindow::start), click(trainingWindow::stop)};
        const QString start = mainWindow::start;
        const QString stop = mainWindow::stop;
        const QString again = mainWindow::again;
        const QString results = mainWindow::results;
        const QString shownTime = mainWindow::shownTime;
        const Step startItem = menuItem(mainWindow::startItem);
        const Step stopItem = menuItem(mainWindow::stopItem);
        const Step againItem = menuItem(mainWindow::againItem);
        const QString trainingStart = trainingWindow::start;
        const QString trainingStop = trainingWindow::stop;
        const QString reset = trainingWindow::reset;
        // clang-format off
        // The buttons of the main window hand the focus on to the next step.
        QTest::newRow("main window Start")                     << main     << ready           << start         << click(mainWindow::start)     << stop;
        QTest::newRow("main window Stop")                      << main     << running         << stop          << click(mainWindow::stop)      << again;
        QTest::newRow("main window Again")                     << main     << stopped         << again         << click(mainWindow::again)     << start;
        // The menu commands move it to the one step left enabled, when they
        // disable the focused button.
        QTest::newRow("menu Start, ready")                     << main     << ready           << start         << startItem                    << stop;
        QTest::newRow("menu Stop, ready")                      << main     << ready           << start         << stopItem                     << again;
        QTest::newRow("menu Stop, running")                    << main     << running         << stop          << stopItem                     << again;
        QTest::newRow("menu Again, running")                   << main     << running         << stop          << againItem                    << start;
        QTest::newRow("menu Again, stopped")                   << main     << stopped         << again         << againItem                    << start;
        QTest::newRow("menu Start, stopped")                   << main     << stopped         << again         << startItem                    << stop;
        QTest::newRow("menu Start, running")                   << main     << running         << stop          << startItem                    << stop;
        // A focus the commands do not disable stays where the player put it.
        QTest::newRow("menu Start, focus on the list")         << main     << ready           << results       << startItem                    << results;
        QTest::newRow("menu Again, focus on the time shown")   << main     << stopped         << shownTime     << againItem                    << shownTime;

        QTest::newRow("training Start")                        << training << ready           << trainingStart << click(trainingWindow::start) << trainingStop;
        QTest::newRow("training Stop")                         << training << trainingRunning << trainingStop  << click(trainingWindow::stop)  << reset;
        QTest::newRow("training Reset")                        << training << trainingStopped << reset         << click(trainingWindow::reset) << trainingStart;
        QTest::newRow("training Stop on opening")              << training << ready           << trainingStop  << click(trainingWindow::stop)  << reset;
        QTest::newRow("training Reset on opening")             << training << ready           << reset         << click(trainingWindow::reset) << trainingStart;
        // clang-format on
    }

    void focusAfterEachCommand()
    {
        QFETCH(Window, window);
        QFETCH(Steps, before);
        QFETCH(QString, focus);
        QFETCH(Step, command);
        ui::Form& form = formOf(window);
        if (window == Window::Training) {
            QVERIFY(click(program().mainWindow(), mainWindow::training));
        }
        QVERIFY(play(form, before));
        QVERIFY(activate(form));
        QVERIFY(focusOn(form, focus.toLatin1().constData()));
        QCOMPARE(focusIn(form), focus);

        // Every control that takes the focus on the way: a screen reader would
        // announce each one.
        QStringList focused;
        const QMetaObject::Connection watch =
            connect(qApp, &QApplication::focusChanged, this,
                    [&focused](QWidget* /*old*/, QWidget* now) { focused << now->objectName(); });
        if (command.kind == Step::Kind::Click) {
            QCOMPARE(focusIn(form), QString::fromLatin1(command.name));
            keyClick(form, Qt::Key_Space);
        } else {
            QVERIFY(play(form, {command}));
        }
        disconnect(watch);
        QFETCH(QString, focusAfter);
        QCOMPARE(focusIn(form), focusAfter);
        QCOMPARE(QApplication::focusWidget()->objectName(), focusAfter);
        QCOMPARE(focused, focusAfter == focus ? QStringList() : QStringList{focusAfter});
    }

    // One Tab reaches Start; from there Space alone plays game after game,
    // dismissing each notice with Return.
    void keyboardOnlyGamesOnTheMainWindow()
    {
        QVERIFY(moveToTheRealDesktop());
        const ui::MainWindow& main = program().mainWindow();
        QVERIFY(activate(main));
        keyClick(main, Qt::Key_Tab);
        QCOMPARE(focusIn(main), QString(mainWindow::start));

        QStringList filed;
        for (int ticks : {30, 29, 25, 31}) {
            keyClick(main, Qt::Key_Space);
            QCOMPARE(focusIn(main), QString(mainWindow::stop));
            QCOMPARE(interval(main), 100);
            QVERIFY(tick(main, ticks));
            const bool judged = ticks != 25;
            test::NextMessageBox box(dismissWithReturn);
            keyClick(main, Qt::Key_Space);
            if (judged) {
                QVERIFY(box.answered());
            } else {
                QVERIFY(!box.shown());
            }
            QCOMPARE(interval(main), 0);
            const QString time = QString::fromStdString(timeText(0, ticks));
            QCOMPARE(textBoxText(main, mainWindow::shownTime), time);
            QCOMPARE(focusIn(main), QString(mainWindow::again));
            keyClick(main, Qt::Key_Space);
            filed.prepend(time);
            QCOMPARE(test::listItems(main), filed);
            QCOMPARE(focusIn(main), QString(mainWindow::start));
        }
    }

    // On the training window Space alone runs Stop, Reset, Start, Stop, ...
    // without a single Tab, and End training is never reached by mistake.
    void keyboardOnlyTraining()
    {
        QVERIFY(moveToTheRealDesktop());
        QVERIFY(click(program().mainWindow(), mainWindow::training));
        const ui::TrainingWindow& training = program().trainingWindow();
        QVERIFY(activate(training));
        QCOMPARE(focusIn(training), QString(trainingWindow::stop));

        keyClick(training, Qt::Key_Space); // Stop on the empty label: no notice
        QCOMPARE(focusIn(training), QString(trainingWindow::reset));
        for (int ticks : {30, 12, 29}) {
            keyClick(training, Qt::Key_Space); // Reset
            QCOMPARE(focusIn(training), QString(trainingWindow::start));
            QCOMPARE(test::caption(training, trainingWindow::timeLabel), QString());
            keyClick(training, Qt::Key_Space); // Start
            QCOMPARE(focusIn(training), QString(trainingWindow::stop));
            QCOMPARE(interval(training), 100);
            QVERIFY(tick(training, ticks));
            test::NextMessageBox box(dismissWithReturn);
            keyClick(training, Qt::Key_Space); // Stop
            if (ticks != 12) {
                QVERIFY(box.answered());
            } else {
                QVERIFY(!box.shown());
            }
            QCOMPARE(interval(training), 0);
            QCOMPARE(focusIn(training), QString(trainingWindow::reset));
            QCOMPARE(test::caption(training, trainingWindow::timeLabel),
                     QString::fromStdString(timeText(0, ticks)));
        }
    }

    void heldKeyPressesOnce_data()
    {
        QTest::addColumn<Window>("window");
        QTest::addColumn<Steps>("before"); // steps that enable the button
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("keypad");

        struct Button
        {
            const char* role;
            Window window;
            Steps before;
            const char* name;
        };
        const Window main = Window::Main;
        const Window training = Window::Training;
        const Step start = click(mainWindow::start);
        const Step stop = click(mainWindow::stop);
        const Step trainingStart = click(trainingWindow::start);
        const Step trainingStop = click(trainingWindow::stop);
        // clang-format off
        const QList<Button> buttons{
            {"main window Start",      main,     {},                            mainWindow::start},
            {"main window Stop",       main,     {start},                       mainWindow::stop},
            {"main window Again",      main,     {start, stop},                 mainWindow::again},
            {"main window Clear list", main,     {},                            mainWindow::clearList},
            {"main window Training",   main,     {},                            mainWindow::training},       // opens the training window
            {"training Start",         training, {click(trainingWindow::reset)}, trainingWindow::start},
            {"training Stop",          training, {},                            trainingWindow::stop},
            {"training Reset",         training, {trainingStart, trainingStop}, trainingWindow::reset},
            {"training End training",  training, {},                            trainingWindow::endTraining}, // back to the main window
        };
        // clang-format on
        const struct
        {
            const char* name;
            Qt::Key key;
            bool keypad;
        } keys[] = {{"Return", Qt::Key_Return, false},
                    {"Space", Qt::Key_Space, false},
                    {"keypad Enter", Qt::Key_Enter, true}};
        for (const Button& button : buttons) {
            for (const auto& key : keys) {
                QTest::addRow("%s, %s", button.role, key.name)
                    << button.window << button.before << QString::fromLatin1(button.name)
                    << int(key.key) << key.keypad;
            }
        }
    }

    // A key held on a button presses it once, whatever the platform repeats,
    // and wherever the focus goes after that press: on to the next step, or
    // into the window the button opened.
    void heldKeyPressesOnce()
    {
        QFETCH(Window, window);
        QFETCH(Steps, before);
        QFETCH(QString, button);
        QFETCH(int, key);
        QFETCH(bool, keypad);
        ui::Form& form = formOf(window);
        if (window == Window::Training) {
            QVERIFY(click(program().mainWindow(), mainWindow::training));
        }
        QVERIFY(play(form, before));
        QVERIFY(activate(form));
        QVERIFY(test::focusOn(form, button.toLatin1().constData()));
        QVERIFY(test::button(form, button.toLatin1().constData())->isEnabled());

        const ClickLog log;
        hold(Qt::Key(key), keypad ? Qt::KeypadModifier : Qt::NoModifier, 8);
        QCOMPARE(log.clicks, QStringList{windowName(window) + " " + button});
    }

    // Return held on Stop at 3.0 s: the judgement comes up, a fresh press
    // dismisses it, and the repeats that follow press nothing on the window
    // behind it, where the focus has gone on to Again.
    void heldReturnAfterTheNotice()
    {
        QVERIFY(moveToTheRealDesktop());
        const ui::MainWindow& main = program().mainWindow();
        QVERIFY(click(main, mainWindow::start));
        QVERIFY(tick(main, 30));
        QVERIFY(activate(main));
        QVERIFY(test::focusOn(main, mainWindow::stop));

        const ClickLog log;
        test::NextMessageBox box(dismissWithReturn);
        press(main.window(), Qt::Key_Return);
        QVERIFY(box.answered());
        // The window manager hands the keys back to the main window.
        QVERIFY(activate(main));
        keepHolding(Qt::Key_Return, Qt::NoModifier, 20);
        // Stop's click is logged once its handler, and the notice in it, is done.
        QCOMPARE(log.clicks, (QStringList{QString(names::noticeBox::window) + " OK",
                                          QString(mainWindow::window) + " " + mainWindow::stop}));
        QCOMPARE(test::listItems(main), QStringList());
        QCOMPARE(test::textBoxText(main, mainWindow::shownTime), QString("0:00:03:0"));
        QCOMPARE(focusIn(main), QString(mainWindow::again));
    }

    void focusAfterTraining_data()
    {
        QTest::addColumn<Step>("opener"); // the Training button, or the menu item
        QTest::addColumn<Steps>("before");
        QTest::addColumn<QString>("focus"); // where the player left the focus
        QTest::addColumn<QString>("focusAfter");

        const Step button = click(mainWindow::training);
        const Step item = menuItem(mainWindow::trainingItem);
        // The menu leaves the Training button enabled in every state.
        const Steps runningByMenu{menuItem(mainWindow::startItem)};
        const Steps stoppedByMenu{menuItem(mainWindow::startItem), menuItem(mainWindow::stopItem)};
        const QString start = mainWindow::start;
        const QString stop = mainWindow::stop;
        const QString again = mainWindow::again;
        const QString results = mainWindow::results;
        // clang-format off
        QTest::newRow("button, ready")                      << button << ready         << start                 << start;
        QTest::newRow("button, ready, focus on the list")   << button << ready         << results               << start;
        QTest::newRow("button, running")                    << button << runningByMenu << stop                  << stop;
        QTest::newRow("button, stopped")                    << button << stoppedByMenu << again                 << again;
        QTest::newRow("menu, ready")                        << item   << ready         << start                 << start;
        QTest::newRow("menu, ready, focus on the list")     << item   << ready         << results               << start;
        QTest::newRow("menu, ready, focus on the time shown") << item << ready         << QString(mainWindow::shownTime) << start;
        QTest::newRow("menu, running")                      << item   << running       << stop                  << stop;
        QTest::newRow("menu, stopped")                      << item   << stopped       << again                 << again;
        // clang-format on
    }

    // Back from training, by either way in, the focus is on the step the game
    // goes on with, so Space plays on at once.
    void focusAfterTraining()
    {
        QFETCH(Step, opener);
        QFETCH(Steps, before);
        QFETCH(QString, focus);
        const ui::MainWindow& main = program().mainWindow();
        QVERIFY(play(main, before));
        QVERIFY(activate(main));
        QVERIFY(test::focusOn(main, focus.toLatin1().constData()));
        QCOMPARE(focusIn(main), focus);
        QVERIFY(play(main, {opener}));
        const ui::TrainingWindow& training = program().trainingWindow();
        QVERIFY(activate(training));
        keyClick(training, Qt::Key_Space); // Stop, as a player would try it out
        QVERIFY(click(training, trainingWindow::endTraining));

        QVERIFY(QTest::qWaitForWindowActive(main.window()));
        QVERIFY(QTest::qWaitFor(
            [&] { return QGuiApplication::focusWindow() == main.window()->windowHandle(); }));
        QFETCH(QString, focusAfter);
        QCOMPARE(focusIn(main), focusAfter);
        QCOMPARE(QApplication::focusWidget()->objectName(), focusAfter);
        const QStringList gameButtons{mainWindow::start, mainWindow::stop, mainWindow::again};
        const QString states = test::enabledStates(main, gameButtons);
        keyClick(main, Qt::Key_Space);
        QVERIFY2(test::enabledStates(main, gameButtons) != states, "Space played no step");
    }

    void keysGoToTraining_data()
    {
        QTest::addColumn<bool>("clicked");
        QTest::newRow("a task bar activates the main window") << false;
        QTest::newRow("a click on the main window") << true;
    }

    // With training open from its button, the player reaches for the disabled
    // main window: training is activated, and the keys go to it.
    void keysGoToTraining()
    {
        QFETCH(bool, clicked);
        QVERIFY(click(program().mainWindow(), mainWindow::training));
        const ui::TrainingWindow& trainingForm = program().trainingWindow();
        QVERIFY(activate(trainingForm));
        QWidget* main = program().mainWindow().window();
        QWidget* training = trainingForm.window();

        // As the window manager does: it activates the window clicked.
        main->activateWindow();
        QVERIFY(QTest::qWaitFor(
            [&] { return QGuiApplication::focusWindow() == main->windowHandle(); }));
        if (clicked) {
            QTest::mouseClick(main->windowHandle(), Qt::LeftButton, {}, QPoint(100, 100));
        }
        QVERIFY(QTest::qWaitFor(
            [&] { return QGuiApplication::focusWindow() == training->windowHandle(); }));
        QVERIFY(!main->isEnabled());
        QCOMPARE(focusIn(trainingForm), QString(trainingWindow::stop));
        qt_handleKeyEvent(QGuiApplication::focusWindow(), QEvent::KeyPress, Qt::Key_Space,
                          Qt::NoModifier, QStringLiteral(" "));
        qt_handleKeyEvent(QGuiApplication::focusWindow(), QEvent::KeyRelease, Qt::Key_Space,
                          Qt::NoModifier, QStringLiteral(" "));
        QCOMPARE(test::enabledStates(trainingForm, {trainingWindow::start, trainingWindow::stop,
                                                    trainingWindow::reset}),
                 QString("FFT")); // Stop pressed
    }

    void heldReturnLeavesTheNoticeUp_data()
    {
        QTest::addColumn<Step>("opener"); // Stop pressed with Return, or the About item
        QTest::addColumn<bool>("marked");
        const Step stop = click(mainWindow::stop);
        const Step about = menuItem(mainWindow::aboutItem);
        // clang-format off
        QTest::newRow("judgement after Stop, repeats marked")           << stop  << true;
        QTest::newRow("About, repeats marked")                          << about << true;
        // As X11 sends a held key when Qt does not see the pattern in time.
        QTest::newRow("judgement after Stop, release and press pairs") << stop  << false;
        QTest::newRow("About, release and press pairs")                << about << false;
        // clang-format on
    }

    // Return pressed on Stop (or on the About item) and held: the repeats of
    // the key reach the box, which stays up until the key is pressed afresh.
    void heldReturnLeavesTheNoticeUp()
    {
        QFETCH(Step, opener);
        QFETCH(bool, marked);
        QVERIFY(moveToTheRealDesktop());
        const ui::MainWindow& main = program().mainWindow();
        QVERIFY(click(main, mainWindow::start));
        QVERIFY(tick(main, 30));
        QVERIFY(activate(main));

        bool upAfterRepeats = false;
        bool goneAfterFreshPress = false;
        test::NextMessageBox box([&](QMessageBox* shown) {
            QWidget* window = shown->window();
            QVERIFY(QTest::qWaitForWindowActive(window));
            quint64 time = 100000;
            for (int i = 0; i < 10; ++i) {
                time += 33;
                if (marked) {
                    deliver(window, QEvent::KeyPress, Qt::Key_Return, time, true);
                } else {
                    deliver(window, QEvent::KeyRelease, Qt::Key_Return, time);
                    deliver(window, QEvent::KeyPress, Qt::Key_Return, time);
                }
            }
            deliver(window, QEvent::KeyRelease, Qt::Key_Return, time += 20);
            QCoreApplication::processEvents();
            upAfterRepeats = shown->isVisible();
            deliver(window, QEvent::KeyPress, Qt::Key_Return, time += 300);
            deliver(window, QEvent::KeyRelease, Qt::Key_Return, time += 80);
            goneAfterFreshPress = !shown->isVisible();
        });
        if (opener.kind == Step::Kind::MenuItem) {
            QVERIFY(play(main, {opener}));
        } else {
            QVERIFY(focusOn(main, opener.name));
            press(main.window(), Qt::Key_Return);
        }
        QVERIFY(box.answered());
        QVERIFY(upAfterRepeats);
        QVERIFY(goneAfterFreshPress);
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    }

    // A held Escape is kept from the box as well; a fresh one closes it, as
    // before.
    void heldEscapeLeavesTheNoticeUp()
    {
        QVERIFY(moveToTheRealDesktop());
        bool gone = false;
        test::NextMessageBox box([&](QMessageBox* shown) {
            QWidget* window = shown->window();
            QVERIFY(QTest::qWaitForWindowActive(window));
            press(window, Qt::Key_Escape, true);
            release(window, Qt::Key_Escape);
            QCoreApplication::processEvents();
            QVERIFY(shown->isVisible());
            // A fixed wait, as the test is about time: a fresh press comes
            // later than the release.
            QTest::qWait(20);
            press(window, Qt::Key_Escape);
            gone = !shown->isVisible();
        });
        QVERIFY(choose(program().mainWindow(), mainWindow::aboutItem));
        QVERIFY(box.answered());
        QVERIFY(gone);
    }

private:
    [[nodiscard]] ui::Form& formOf(Window window) const
    {
        if (window == Window::Main) {
            return program().mainWindow();
        }
        return program().trainingWindow();
    }
};

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
