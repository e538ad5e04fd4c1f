// Helpers for the window tests: a desktop that records instead of showing, and
// short ways to reach and drive the controls by their names.
#pragma once

#include "bootstrap.h"
#include "controlnames.h"
#include "controls.h"
#include "desktop.h"
#include "form.h"
#include "intervaltimer.h"
#include "program.h"

#include <QAction>
#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStringList>
#include <QTest>

#include <functional>
#include <memory>
#include <string>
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

template <class T> T* control(const ui::Form& form, const char* name)
{
    if (!form.isLoaded()) {
        return nullptr;
    }
    return form.window()->findChild<T*>(QString::fromLatin1(name));
}

inline QPushButton* button(const ui::Form& form, const char* name)
{
    return control<QPushButton>(form, name);
}

// Fails the current test, naming the control that the window does not have.
inline bool missingControl(const ui::Form& form, const char* kind, const char* name)
{
    const QString window =
        form.isLoaded() ? form.window()->objectName() : QStringLiteral("an unloaded window");
    QTest::qFail(qPrintable(QStringLiteral("%1 has no %2 named \"%3\"")
                                .arg(window, QLatin1String(kind), QLatin1String(name))),
                 __FILE__, __LINE__);
    return false;
}

// A label's caption; empty, with the current test failed, when there is no such label.
inline QString caption(const ui::Form& form, const char* labelName)
{
    const auto* label = control<QLabel>(form, labelName);
    if (label == nullptr) {
        missingControl(form, "label", labelName);
        return {};
    }
    return label->text();
}

// A mouse click as the player makes it: a disabled button gives no Click.
// False, with the current test failed, when there is no such button.
[[nodiscard]] inline bool click(const ui::Form& form, const char* buttonName)
{
    QPushButton* target = button(form, buttonName);
    if (target == nullptr) {
        return missingControl(form, "button", buttonName);
    }
    QTest::mouseClick(target, Qt::LeftButton);
    return true;
}

[[nodiscard]] inline bool choose(const ui::Form& form, const char* itemName)
{
    auto* item = control<QAction>(form, itemName);
    if (item == nullptr) {
        return missingControl(form, "menu item", itemName);
    }
    item->trigger();
    return true;
}

// The interval of the window's timer; -1, with the current test failed, when
// there is no timer.
inline int interval(const ui::Form& form)
{
    const auto* timer = control<ui::IntervalTimer>(form, "Timer1");
    if (timer == nullptr) {
        missingControl(form, "timer", "Timer1");
        return -1;
    }
    return timer->interval();
}

// Delivers n events of the window's running timer without waiting for them.
// False when the timer is stopped, or missing (then with the current test failed).
[[nodiscard]] inline bool tick(const ui::Form& form, int n = 1)
{
    auto* timer = control<ui::IntervalTimer>(form, "Timer1");
    if (timer == nullptr) {
        return missingControl(form, "timer", "Timer1");
    }
    if (timer->interval() == 0) {
        return false;
    }
    for (int i = 0; i < n; ++i) {
        Q_EMIT timer->timer();
    }
    return true;
}

// Plays steps on a window: a button name clicks it, "menu:name" chooses a menu
// item, "tick:n" delivers n events of the running timer. False, at the first
// step that could not be played, with the current test failed when a control
// is missing.
[[nodiscard]] inline bool play(const ui::Form& form, const QStringList& steps)
{
    for (const QString& step : steps) {
        const QByteArray latin1 = step.toLatin1();
        bool played = false;
        if (step.startsWith(u"menu:")) {
            played = choose(form, latin1.constData() + 5);
        } else if (step.startsWith(u"tick:")) {
            played = tick(form, step.mid(5).toInt());
        } else {
            played = click(form, latin1.constData());
        }
        if (!played) {
            return false;
        }
    }
    return true;
}

// The helpers above as a player of a shared round of play (visitcycle.h).
struct TestPlayer
{
    static bool click(const ui::Form& form, const char* name) { return test::click(form, name); }
    static bool choose(const ui::Form& form, const char* name) { return test::choose(form, name); }
    static bool tick(const ui::Form& form, int n) { return test::tick(form, n); }
};

// Checks the control that the current data row names in its tag against the
// row's "text", "geometry" and "face" columns. False, with the test failed, on
// the first difference.
[[nodiscard]] inline bool controlMatchesLayout(const ui::Form& form)
{
    [&form] {
        const char* name = QTest::currentDataTag();
        auto* widget = control<QWidget>(form, name);
        QVERIFY2(widget != nullptr, name);
        QFETCH(QString, text);
        QTEST(widget->geometry(), "geometry");
        QTEST(QFontInfo(widget->font()).family(), "face");
        if (auto* pushButton = qobject_cast<QPushButton*>(widget)) {
            QCOMPARE(pushButton->text(), text);
        } else if (auto* label = qobject_cast<QLabel*>(widget)) {
            QCOMPARE(label->text(), text);
        } else if (auto* lineEdit = qobject_cast<QLineEdit*>(widget)) {
            QCOMPARE(lineEdit->text(), text);
        } else {
            QVERIFY2(text.isEmpty(), "only buttons, labels and text boxes have a caption here");
        }
    }();
    return !QTest::currentTestFailed();
}

// "T" or "F" for each named button, in the order given.
inline QString enabledStates(const ui::Form& form, const QStringList& buttonNames)
{
    QString states;
    for (const QString& name : buttonNames) {
        const QByteArray latin1 = name.toLatin1();
        const QPushButton* target = button(form, latin1.constData());
        if (target == nullptr) {
            missingControl(form, "button", latin1.constData());
            return {};
        }
        states += target->isEnabled() ? u'T' : u'F';
    }
    return states;
}

inline QStringList listItems(const ui::Form& form)
{
    QStringList items;
    const auto* list = control<QListWidget>(form, "List1");
    if (list == nullptr) {
        missingControl(form, "list", "List1");
        return items;
    }
    for (int row = 0; row < list->count(); ++row) {
        items << list->item(row)->text();
    }
    return items;
}

// The offscreen platform warns that it cannot raise windows or pass on size
// hints; that says nothing about the program, so those two lines are dropped.
// Call from initTestCase(), after Qt Test has installed its own handler.
inline void quietOffscreenPlatform()
{
    static QtMessageHandler next = nullptr;
    next = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext& context, const QString& message) {
            if (type == QtWarningMsg &&
                (message == QLatin1String("This plugin does not support raise()") ||
                 message == QLatin1String("This plugin does not support propagateSizeHints()"))) {
                return;
            }
            next(type, context, message);
        });
}

// Windows unloaded during a test are deleted once deferred deletes run.
inline void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// What main() readies before it starts the program (bootstrap.h).
inline void readyApplication()
{
    ui::bootstrapApplication();
}

// A fresh program for each test function, started on a desktop of its own (one
// that records, or the real one), and gone with every window it opened when
// the test function ends.
template <class TestDesktop> struct RunningProgramOn
{
    // False, with the current test failed, when the main window never came up.
    [[nodiscard]] bool start()
    {
        readyApplication();
        desktop = std::make_unique<TestDesktop>();
        program = std::make_unique<ui::Program>(*desktop);
        program->start();
        [this] { QVERIFY(QTest::qWaitForWindowExposed(program->form1().window())); }();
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
