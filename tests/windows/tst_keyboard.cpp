// The game as a keyboard-only player meets it: key events delivered through
// the windows, as the platform delivers them. The focus follows the game from
// Start to Stop to Again (or Reset) and back, so Space alone plays on, also
// after training; a key held down presses a button once; a notice waits for a
// fresh key press, so a held key cannot dismiss it unread.
#include "tests/support/testsupport.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QMessageBox>
#include <QWindow>

#include <memory>

using namespace kadrelo;
using kadrelo::test::choose;
using kadrelo::test::click;
using kadrelo::test::control;
using kadrelo::test::focusOn;
using kadrelo::test::interval;
using kadrelo::test::textBoxText;
using kadrelo::test::tick;

namespace {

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
// comes up.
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

class TestKeyboard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::quietOffscreenPlatform(); }

    void cleanup()
    {
        program = nullptr;
        if (real.program != nullptr) {
            real.finish();
        } else {
            recorded.finish();
        }
    }

    void focusAfterEachCommand_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QStringList>("before"); // buttons clicked or menu items chosen
        QTest::addColumn<QString>("focus");      // the control with the focus
        QTest::addColumn<QString>("command");    // a button pressed with Space, or a menu item
        QTest::addColumn<QString>("focusAfter");

        const QStringList ready;
        const QStringList running{"Command1"};
        const QStringList stopped{"Command1", "Command2"};
        // The buttons of the main window hand the focus on to the next step.
        QTest::newRow("Form1 Start") << "Form1" << ready << "Command1"
                                     << "Command1"
                                     << "Command2";
        QTest::newRow("Form1 Stop") << "Form1" << running << "Command2"
                                    << "Command2"
                                    << "Command3";
        QTest::newRow("Form1 Again") << "Form1" << stopped << "Command3"
                                     << "Command3"
                                     << "Command1";
        // The menu commands move it to the one step left enabled, when they
        // disable the focused button.
        QTest::newRow("menu Start, ready") << "Form1" << ready << "Command1"
                                           << "start"
                                           << "Command2";
        QTest::newRow("menu Stop, ready") << "Form1" << ready << "Command1"
                                          << "stop"
                                          << "Command3";
        QTest::newRow("menu Stop, running") << "Form1" << running << "Command2"
                                            << "stop"
                                            << "Command3";
        QTest::newRow("menu Again, running") << "Form1" << running << "Command2"
                                             << "mone"
                                             << "Command1";
        QTest::newRow("menu Again, stopped") << "Form1" << stopped << "Command3"
                                             << "mone"
                                             << "Command1";
        QTest::newRow("menu Start, stopped") << "Form1" << stopped << "Command3"
                                             << "start"
                                             << "Command2";
        QTest::newRow("menu Start, running") << "Form1" << running << "Command2"
                                             << "start"
                                             << "Command2";
        // A focus the commands do not disable stays where the player put it.
        QTest::newRow("menu Start, focus on the list") << "Form1" << ready << "List1"
                                                       << "start"
                                                       << "List1";
        QTest::newRow("menu Again, focus on Text1") << "Form1" << stopped << "Text1"
                                                    << "mone"
                                                    << "Text1";

        QTest::newRow("Form3 Start") << "Form3" << ready << "Command1"
                                     << "Command1"
                                     << "Command2";
        QTest::newRow("Form3 Stop") << "Form3" << running << "Command2"
                                    << "Command2"
                                    << "Command3";
        QTest::newRow("Form3 Reset") << "Form3" << stopped << "Command3"
                                     << "Command3"
                                     << "Command1";
        QTest::newRow("Form3 Stop on opening") << "Form3" << ready << "Command2"
                                               << "Command2"
                                               << "Command3";
        QTest::newRow("Form3 Reset on opening") << "Form3" << ready << "Command3"
                                                << "Command3"
                                                << "Command1";
    }

    void focusAfterEachCommand()
    {
        QFETCH(QString, window);
        QFETCH(QStringList, before);
        QFETCH(QString, focus);
        QFETCH(QString, command);
        QVERIFY(startWith(recorded));
        ui::Form& form = window == "Form1" ? static_cast<ui::Form&>(program->mainWindow())
                                           : static_cast<ui::Form&>(program->trainingWindow());
        if (window == "Form3") {
            QVERIFY(click(program->mainWindow(), "Command5"));
        }
        for (const QString& step : before) {
            const QByteArray name = step.toLatin1();
            QVERIFY(step.startsWith("Command") ? click(form, name.constData())
                                               : choose(form, name.constData()));
        }
        QVERIFY(activate(form));
        QVERIFY(focusOn(form, focus.toLatin1().constData()));
        QCOMPARE(focusIn(form), focus);

        // Every control that takes the focus on the way: a screen reader would
        // announce each one.
        QStringList focused;
        const QMetaObject::Connection watch =
            connect(qApp, &QApplication::focusChanged, this,
                    [&focused](QWidget* /*old*/, QWidget* now) { focused << now->objectName(); });
        if (command.startsWith("Command")) {
            QCOMPARE(focusIn(form), command);
            keyClick(form, Qt::Key_Space);
        } else {
            QVERIFY(choose(form, command.toLatin1().constData()));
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
        QVERIFY(startWith(real));
        const ui::MainWindow& mainWindow = program->mainWindow();
        QVERIFY(activate(mainWindow));
        keyClick(mainWindow, Qt::Key_Tab);
        QCOMPARE(focusIn(mainWindow), QString("Command1"));

        QStringList filed;
        for (int ticks : {30, 29, 25, 31}) {
            keyClick(mainWindow, Qt::Key_Space);
            QCOMPARE(focusIn(mainWindow), QString("Command2"));
            QCOMPARE(interval(mainWindow), 100);
            QVERIFY(tick(mainWindow, ticks));
            const bool judged = ticks != 25;
            test::NextMessageBox box(dismissWithReturn);
            keyClick(mainWindow, Qt::Key_Space);
            if (judged) {
                QVERIFY(box.answered());
            } else {
                QVERIFY(!box.shown());
            }
            QCOMPARE(interval(mainWindow), 0);
            const QString time = QString::fromStdString(timeText(0, ticks));
            QCOMPARE(textBoxText(mainWindow, "Text1"), time);
            QCOMPARE(focusIn(mainWindow), QString("Command3"));
            keyClick(mainWindow, Qt::Key_Space);
            filed.prepend(time);
            QCOMPARE(test::listItems(mainWindow), filed);
            QCOMPARE(focusIn(mainWindow), QString("Command1"));
        }
    }

    // On the training window Space alone runs Stop, Reset, Start, Stop, ...
    // without a single Tab, and End training is never reached by mistake.
    void keyboardOnlyTraining()
    {
        QVERIFY(startWith(real));
        QVERIFY(click(program->mainWindow(), "Command5"));
        const ui::TrainingWindow& trainingWindow = program->trainingWindow();
        QVERIFY(activate(trainingWindow));
        QCOMPARE(focusIn(trainingWindow), QString("Command2"));

        keyClick(trainingWindow, Qt::Key_Space); // Stop on the empty label: no notice
        QCOMPARE(focusIn(trainingWindow), QString("Command3"));
        for (int ticks : {30, 12, 29}) {
            keyClick(trainingWindow, Qt::Key_Space); // Reset
            QCOMPARE(focusIn(trainingWindow), QString("Command1"));
            QCOMPARE(test::caption(trainingWindow, "Label1"), QString());
            keyClick(trainingWindow, Qt::Key_Space); // Start
            QCOMPARE(focusIn(trainingWindow), QString("Command2"));
            QCOMPARE(interval(trainingWindow), 100);
            QVERIFY(tick(trainingWindow, ticks));
            test::NextMessageBox box(dismissWithReturn);
            keyClick(trainingWindow, Qt::Key_Space); // Stop
            if (ticks != 12) {
                QVERIFY(box.answered());
            } else {
                QVERIFY(!box.shown());
            }
            QCOMPARE(interval(trainingWindow), 0);
            QCOMPARE(focusIn(trainingWindow), QString("Command3"));
            QCOMPARE(test::caption(trainingWindow, "Label1"),
                     QString::fromStdString(timeText(0, ticks)));
        }
    }

    void heldKeyPressesOnce_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QStringList>("before"); // steps that enable the button
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("keypad");

        struct Button
        {
            const char* window;
            QStringList before;
            const char* name;
        };
        const QList<Button> buttons{
            {"Form1", {}, "Command1"},                       // Start
            {"Form1", {"Command1"}, "Command2"},             // Stop
            {"Form1", {"Command1", "Command2"}, "Command3"}, // Again
            {"Form1", {}, "Command4"},                       // Clear list
            {"Form1", {}, "Command5"},                       // Training: opens the training window
            {"Form3", {"Command3"}, "Command1"},             // Start
            {"Form3", {}, "Command2"},                       // Stop
            {"Form3", {"Command1", "Command2"}, "Command3"}, // Reset
            {"Form3", {}, "Command4"}, // End training: back to the main window
        };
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
                QTest::addRow("%s %s, %s", button.window, button.name, key.name)
                    << button.window << button.before << button.name << int(key.key) << key.keypad;
            }
        }
    }

    // A key held on a button presses it once, whatever the platform repeats,
    // and wherever the focus goes after that press: on to the next step, or
    // into the window the button opened.
    void heldKeyPressesOnce()
    {
        QFETCH(QString, window);
        QFETCH(QStringList, before);
        QFETCH(QString, button);
        QFETCH(int, key);
        QFETCH(bool, keypad);
        QVERIFY(startWith(recorded));
        ui::Form& form = window == "Form1" ? static_cast<ui::Form&>(program->mainWindow())
                                           : static_cast<ui::Form&>(program->trainingWindow());
        if (window == "Form3") {
            QVERIFY(click(program->mainWindow(), "Command5"));
        }
        QVERIFY(test::play(form, before));
        QVERIFY(activate(form));
        QVERIFY(test::focusOn(form, button.toLatin1().constData()));
        QVERIFY(test::button(form, button.toLatin1().constData())->isEnabled());

        const ClickLog log;
        hold(Qt::Key(key), keypad ? Qt::KeypadModifier : Qt::NoModifier, 8);
        QCOMPARE(log.clicks, QStringList{window + " " + button});
    }

    // Return held on Stop at 3.0 s: the judgement comes up, a fresh press
    // dismisses it, and the repeats that follow press nothing on the window
    // behind it, where the focus has gone on to Again.
    void heldReturnAfterTheNotice()
    {
        QVERIFY(startWith(real));
        const ui::MainWindow& mainWindow = program->mainWindow();
        QVERIFY(click(mainWindow, "Command1"));
        QVERIFY(tick(mainWindow, 30));
        QVERIFY(activate(mainWindow));
        QVERIFY(test::focusOn(mainWindow, "Command2"));

        const ClickLog log;
        test::NextMessageBox box(dismissWithReturn);
        press(mainWindow.window(), Qt::Key_Return);
        QVERIFY(box.answered());
        // The window manager hands the keys back to the main window.
        QVERIFY(activate(mainWindow));
        keepHolding(Qt::Key_Return, Qt::NoModifier, 20);
        // Stop's click is logged once its handler, and the notice in it, is done.
        QCOMPARE(log.clicks, (QStringList{"notice OK", "Form1 Command2"}));
        QCOMPARE(test::listItems(mainWindow), QStringList());
        QCOMPARE(test::textBoxText(mainWindow, "Text1"), QString("0:00:03:0"));
        QCOMPARE(focusIn(mainWindow), QString("Command3"));
    }

    void focusAfterTraining_data()
    {
        QTest::addColumn<QString>("opener"); // the Training button, or the menu item
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("focus"); // where the player left the focus
        QTest::addColumn<QString>("focusAfter");

        const QStringList ready;
        const QStringList running{"Command1"};
        const QStringList stopped{"Command1", "Command2"};
        // The menu leaves the Training button enabled in every state.
        const QStringList runningByMenu{"menu:start"};
        const QStringList stoppedByMenu{"menu:start", "menu:stop"};
        QTest::newRow("button, ready") << "Command5" << ready << "Command1"
                                       << "Command1";
        QTest::newRow("button, ready, focus on the list") << "Command5" << ready << "List1"
                                                          << "Command1";
        QTest::newRow("button, running") << "Command5" << runningByMenu << "Command2"
                                         << "Command2";
        QTest::newRow("button, stopped") << "Command5" << stoppedByMenu << "Command3"
                                         << "Command3";
        QTest::newRow("menu, ready") << "practice" << ready << "Command1"
                                     << "Command1";
        QTest::newRow("menu, ready, focus on the list") << "practice" << ready << "List1"
                                                        << "Command1";
        QTest::newRow("menu, ready, focus on Text1") << "practice" << ready << "Text1"
                                                     << "Command1";
        QTest::newRow("menu, running") << "practice" << running << "Command2"
                                       << "Command2";
        QTest::newRow("menu, stopped") << "practice" << stopped << "Command3"
                                       << "Command3";
    }

    // Back from training, by either way in, the focus is on the step the game
    // goes on with, so Space plays on at once.
    void focusAfterTraining()
    {
        QFETCH(QString, opener);
        QFETCH(QStringList, before);
        QFETCH(QString, focus);
        QVERIFY(startWith(recorded));
        const ui::MainWindow& mainWindow = program->mainWindow();
        QVERIFY(test::play(mainWindow, before));
        QVERIFY(activate(mainWindow));
        QVERIFY(test::focusOn(mainWindow, focus.toLatin1().constData()));
        QCOMPARE(focusIn(mainWindow), focus);
        const QByteArray name = opener.toLatin1();
        QVERIFY(opener.startsWith("Command") ? click(mainWindow, name.constData())
                                             : choose(mainWindow, name.constData()));
        const ui::TrainingWindow& trainingWindow = program->trainingWindow();
        QVERIFY(activate(trainingWindow));
        keyClick(trainingWindow, Qt::Key_Space); // Stop, as a player would try it out
        QVERIFY(click(trainingWindow, "Command4"));

        QVERIFY(QTest::qWaitForWindowActive(mainWindow.window()));
        QVERIFY(QTest::qWaitFor(
            [&] { return QGuiApplication::focusWindow() == mainWindow.window()->windowHandle(); }));
        QFETCH(QString, focusAfter);
        QCOMPARE(focusIn(mainWindow), focusAfter);
        QCOMPARE(QApplication::focusWidget()->objectName(), focusAfter);
        const QString states =
            test::enabledStates(mainWindow, {"Command1", "Command2", "Command3"});
        keyClick(mainWindow, Qt::Key_Space);
        QVERIFY2(test::enabledStates(mainWindow, {"Command1", "Command2", "Command3"}) != states,
                 "Space played no step");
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
        QVERIFY(startWith(recorded));
        QVERIFY(click(program->mainWindow(), "Command5"));
        const ui::TrainingWindow& trainingWindow = program->trainingWindow();
        QVERIFY(activate(trainingWindow));
        QWidget* main = program->mainWindow().window();
        QWidget* training = trainingWindow.window();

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
        QCOMPARE(focusIn(trainingWindow), QString("Command2"));
        qt_handleKeyEvent(QGuiApplication::focusWindow(), QEvent::KeyPress, Qt::Key_Space,
                          Qt::NoModifier, QStringLiteral(" "));
        qt_handleKeyEvent(QGuiApplication::focusWindow(), QEvent::KeyRelease, Qt::Key_Space,
                          Qt::NoModifier, QStringLiteral(" "));
        QCOMPARE(test::enabledStates(trainingWindow, {"Command1", "Command2", "Command3"}),
                 QString("FFT")); // Stop pressed
    }

    void heldReturnLeavesTheNoticeUp_data()
    {
        QTest::addColumn<QString>("opener");
        QTest::addColumn<bool>("marked");
        QTest::newRow("judgement after Stop, repeats marked") << "Command2" << true;
        QTest::newRow("About, repeats marked") << "ver" << true;
        // As X11 sends a held key when Qt does not see the pattern in time.
        QTest::newRow("judgement after Stop, release and press pairs") << "Command2" << false;
        QTest::newRow("About, release and press pairs") << "ver" << false;
    }

    // Return pressed on Stop (or on the About item) and held: the repeats of
    // the key reach the box, which stays up until the key is pressed afresh.
    void heldReturnLeavesTheNoticeUp()
    {
        QFETCH(QString, opener);
        QFETCH(bool, marked);
        QVERIFY(startWith(real));
        const ui::MainWindow& mainWindow = program->mainWindow();
        QVERIFY(click(mainWindow, "Command1"));
        QVERIFY(tick(mainWindow, 30));
        QVERIFY(activate(mainWindow));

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
        if (opener == "ver") {
            QVERIFY(choose(mainWindow, "ver"));
        } else {
            QVERIFY(focusOn(mainWindow, "Command2"));
            press(mainWindow.window(), Qt::Key_Return);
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
        QVERIFY(startWith(real));
        bool gone = false;
        test::NextMessageBox box([&](QMessageBox* shown) {
            QWidget* window = shown->window();
            QVERIFY(QTest::qWaitForWindowActive(window));
            press(window, Qt::Key_Escape, true);
            release(window, Qt::Key_Escape);
            QCoreApplication::processEvents();
            QVERIFY(shown->isVisible());
            QTest::qWait(20); // a fresh press comes later than the release
            press(window, Qt::Key_Escape);
            gone = !shown->isVisible();
        });
        QVERIFY(choose(program->mainWindow(), "ver"));
        QVERIFY(box.answered());
        QVERIFY(gone);
    }

private:
    // Starts the program on one of the two desktops: the recording one, where
    // notices return at once, or the real one, with real message boxes.
    template <class Fixture> bool startWith(Fixture& fixture)
    {
        if (!fixture.start()) {
            return false;
        }
        program = fixture.program.get();
        return true;
    }

    test::RunningProgram recorded;
    test::RunningProgramOn<ui::QtDesktop> real;
    ui::Program* program = nullptr;
};

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
