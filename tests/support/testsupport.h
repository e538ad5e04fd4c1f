// Helpers for the window tests: a desktop that records instead of showing, and
// short ways to reach and drive the controls by their names.
#pragma once

#include "platform/tick/intervaltimer.h"
#include "tests/support/findcontrol.h"
#include "tests/support/steps.h"
#include "ui/bootstrap.h"
#include "ui/controlnames.h"
#include "ui/controls.h"
#include "ui/desktop.h"
#include "ui/form.h"
#include "ui/program.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRect>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <memory>
#include <optional>
#include <source_location>
#include <string>
#include <utility>
#include <vector>

namespace kadrelo::test {

// Records notices, beeps and quits. A notice "returns" at once, after onNotice
// has looked at the windows as they stand while it is up.
class FakeDesktop final : public ui::Desktop
{
public:
    struct Shown
    {
        QString prompt;
        QString title;
        NoticeStyle style;
    };

    void show(const Notice& notice) override
    {
        notices.push_back({ui::text(notice.prompt), ui::text(notice.title), notice.style});
        if (onNotice) {
            onNotice();
        }
    }
    void beep() override
    {
        ++beeps;
        if (onBeep) {
            onBeep();
        }
    }
    void quit() override { ++quits; }

    std::vector<Shown> notices;
    int beeps = 0;
    int quits = 0;
    std::function<void()> onNotice;
    std::function<void()> onBeep;
};

// The helpers below report a failure at the line of the test that called
// them, which is where a reader starts looking, rather than at their own.
using Caller = std::source_location;

QPushButton* button(const ui::Form& form, const char* name);

// Fails the current test, naming the control that the window does not have.
bool missingControl(const ui::Form& form, const char* kind, const char* name,
                    Caller where = Caller::current());

// A label's caption; empty, with the current test failed, when there is no such label.
QString caption(const ui::Form& form, const char* labelName, Caller where = Caller::current());

// A mouse click as the player makes it: a disabled button gives no Click.
// False, with the current test failed, when there is no such button.
[[nodiscard]] bool click(const ui::Form& form, const char* buttonName,
                         Caller where = Caller::current());

[[nodiscard]] bool choose(const ui::Form& form, const char* itemName,
                          Caller where = Caller::current());

// The interval of the window's timer; -1, with the current test failed, when
// there is no timer.
int interval(const ui::Form& form, Caller where = Caller::current());

// Delivers n events of the window's running timer without waiting for them.
// False when the timer is stopped, or missing (then with the current test failed).
[[nodiscard]] bool tick(const ui::Form& form, int n = 1, Caller where = Caller::current());

// Plays steps on a window, in order. False, at the first step that could not
// be played, with the current test failed when a control is missing.
[[nodiscard]] bool play(const ui::Form& form, const Steps& steps, Caller where = Caller::current());

// The helpers above as a player of a shared round of play (visitcycle.h).
struct TestPlayer
{
    static bool click(const ui::Form& form, const char* name, Caller where = Caller::current())
    {
        return test::click(form, name, where);
    }
    static bool choose(const ui::Form& form, const char* name, Caller where = Caller::current())
    {
        return test::choose(form, name, where);
    }
    static bool tick(const ui::Form& form, int n, Caller where = Caller::current())
    {
        return test::tick(form, n, where);
    }
};

// Checks the control that the current data row names in its tag against the
// row's "text", "geometry" and "face" columns. False, with the test failed, on
// the first difference.
[[nodiscard]] bool controlMatchesLayout(const ui::Form& form, Caller where = Caller::current());

// "T" or "F" for each named button, in the order given.
QString enabledStates(const ui::Form& form, const QStringList& buttonNames,
                      Caller where = Caller::current());

QStringList listItems(const ui::Form& form, Caller where = Caller::current());

// A text box's text; empty, with the current test failed, when there is no such text box.
QString textBoxText(const ui::Form& form, const char* textBoxName,
                    Caller where = Caller::current());

// Gives a control the focus as the Tab key would. False, with the current test
// failed, when there is no such control.
[[nodiscard]] bool focusOn(const ui::Form& form, const char* name,
                           Caller where = Caller::current());

// What a message box showed while it was up.
struct ShownBox
{
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons standardButtons;
    int buttonCount = 0;
    Qt::WindowModality modality = Qt::NonModal;
    int width = 0;
};

// Answers the next message box of the program. Once one is up, it records
// what the box shows and runs whileUp on it from inside the box's event loop,
// as a player looking at it would act; then it closes the box, with its OK
// button, unless whileUp already did. It closes it also when a check in
// whileUp failed and returned early, so that no box is left up for the test
// to wait on. answered() then tells how it went.
class NextMessageBox
{
public:
    explicit NextMessageBox(std::function<void(QMessageBox*)> whileUp = {});

    // What the box showed; empty while none has come up.
    [[nodiscard]] const std::optional<ShownBox>& shown() const { return shown_; }

    // True when a box came up, every check made while it was up passed, and
    // no modal window is left. Otherwise false, with the current test failed
    // at the caller's line for what went wrong.
    [[nodiscard]] bool answered(Caller where = Caller::current()) const;

private:
    void answer();

    std::function<void(QMessageBox*)> whileUp_;
    QTimer poll_;
    std::optional<ShownBox> shown_;
    bool failedWhileUp_ = false;
};

// The offscreen platform warns that it cannot raise windows or pass on size
// hints; that says nothing about the program, so those two lines are dropped.
// Call from initTestCase(), after Qt Test has installed its own handler.
void quietOffscreenPlatform();

// Makes the offscreen platform start with these screens, by name and area in
// the virtual desktop, at 96 dots per inch and with two-pixel window frames, so
// that a frame and a client area at the same place can be told apart. Call it
// before the application starts; the configuration is written to DIR, which
// must last as long. The platform adds the screens in the order of their names
// and makes the first one added the primary. False when it cannot be written.
[[nodiscard]] bool useOffscreenScreens(const QTemporaryDir& dir,
                                       const std::vector<std::pair<QString, QRect>>& screens);

// The program's window with the name (ui/controlnames.h): the main, the
// instructions or the training window. Null, with the current test failed,
// for any other name.
ui::Form* windowNamed(ui::Program& program, const QString& name, Caller where = Caller::current());

// Windows unloaded during a test are deleted once deferred deletes run.
void flushDeletes();

// A fresh program for each test function, started on a desktop of its own (one
// that records, or the real one), and gone with every window it opened when
// the test function ends.
template <class TestDesktop> struct RunningProgramOn
{
    // False, with the current test failed, when the main window never came up.
    [[nodiscard]] bool start()
    {
        ui::bootstrapApplication();
        desktop = std::make_unique<TestDesktop>();
        program = std::make_unique<ui::Program>(*desktop);
        program->start();
        [this] { QVERIFY(QTest::qWaitForWindowExposed(program->mainWindow().window())); }();
        return !QTest::currentTestFailed();
    }

    void finish()
    {
        program.reset();
        desktop.reset();
        flushDeletes();
        QVERIFY(QApplication::topLevelWidgets().isEmpty());
    }

    std::unique_ptr<TestDesktop> desktop;
    std::unique_ptr<ui::Program> program;
};

using RunningProgram = RunningProgramOn<FakeDesktop>;

} // namespace kadrelo::test
