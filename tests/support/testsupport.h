// Helpers for the window tests: a desktop that records instead of showing, and
// short ways to reach and drive the controls by their names.
#pragma once

#include "bootstrap.h"
#include "controlnames.h"
#include "controls.h"
#include "desktop.h"
#include "findcontrol.h"
#include "form.h"
#include "intervaltimer.h"
#include "program.h"

#include <QAction>
#include <QApplication>
#include <QDir>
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

inline QPushButton* button(const ui::Form& form, const char* name)
{
    return control<QPushButton>(form, name);
}

// Fails the current test, naming the control that the window does not have.
inline bool missingControl(const ui::Form& form, const char* kind, const char* name,
                           Caller where = Caller::current())
{
    const QString window =
        form.isLoaded() ? form.window()->objectName() : QStringLiteral("an unloaded window");
    QTest::qFail(qPrintable(QStringLiteral("%1 has no %2 named \"%3\"")
                                .arg(window, QLatin1String(kind), QLatin1String(name))),
                 where.file_name(), int(where.line()));
    return false;
}

// A label's caption; empty, with the current test failed, when there is no such label.
inline QString caption(const ui::Form& form, const char* labelName,
                       Caller where = Caller::current())
{
    const auto* label = control<QLabel>(form, labelName);
    if (label == nullptr) {
        missingControl(form, "label", labelName, where);
        return {};
    }
    return label->text();
}

// A mouse click as the player makes it: a disabled button gives no Click.
// False, with the current test failed, when there is no such button.
[[nodiscard]] inline bool click(const ui::Form& form, const char* buttonName,
                                Caller where = Caller::current())
{
    QPushButton* target = button(form, buttonName);
    if (target == nullptr) {
        return missingControl(form, "button", buttonName, where);
    }
    QTest::mouseClick(target, Qt::LeftButton);
    return true;
}

[[nodiscard]] inline bool choose(const ui::Form& form, const char* itemName,
                                 Caller where = Caller::current())
{
    auto* item = control<QAction>(form, itemName);
    if (item == nullptr) {
        return missingControl(form, "menu item", itemName, where);
    }
    item->trigger();
    return true;
}

// The interval of the window's timer; -1, with the current test failed, when
// there is no timer.
inline int interval(const ui::Form& form, Caller where = Caller::current())
{
    const auto* timer = control<ui::IntervalTimer>(form, "Timer1");
    if (timer == nullptr) {
        missingControl(form, "timer", "Timer1", where);
        return -1;
    }
    return timer->interval();
}

// Delivers n events of the window's running timer without waiting for them.
// False when the timer is stopped, or missing (then with the current test failed).
[[nodiscard]] inline bool tick(const ui::Form& form, int n = 1, Caller where = Caller::current())
{
    auto* timer = control<ui::IntervalTimer>(form, "Timer1");
    if (timer == nullptr) {
        return missingControl(form, "timer", "Timer1", where);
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
[[nodiscard]] inline bool play(const ui::Form& form, const QStringList& steps,
                               Caller where = Caller::current())
{
    for (const QString& step : steps) {
        const QByteArray latin1 = step.toLatin1();
        bool played = false;
        if (step.startsWith(u"menu:")) {
            played = choose(form, latin1.constData() + 5, where);
        } else if (step.startsWith(u"tick:")) {
            played = tick(form, step.mid(5).toInt(), where);
        } else {
            played = click(form, latin1.constData(), where);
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
[[nodiscard]] inline bool controlMatchesLayout(const ui::Form& form,
                                               Caller where = Caller::current())
{
    const char* file = where.file_name();
    const int line = int(where.line());
    const char* name = QTest::currentDataTag();
    auto* widget = control<QWidget>(form, name);
    if (!QTest::qVerify(widget != nullptr, "widget != nullptr", name, file, line)) {
        return false;
    }
    const auto text = *static_cast<const QString*>(QTest::qData("text", qMetaTypeId<QString>()));
    if (!QTest::qTest(widget->geometry(), "geometry", "widget->geometry()", "geometry", file,
                      line) ||
        !QTest::qTest(QFontInfo(widget->font()).family(), "face",
                      "QFontInfo(widget->font()).family()", "face", file, line)) {
        return false;
    }
    if (auto* pushButton = qobject_cast<QPushButton*>(widget)) {
        return QTest::qCompare(pushButton->text(), text, "pushButton->text()", "text", file, line);
    }
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        return QTest::qCompare(label->text(), text, "label->text()", "text", file, line);
    }
    if (auto* lineEdit = qobject_cast<QLineEdit*>(widget)) {
        return QTest::qCompare(lineEdit->text(), text, "lineEdit->text()", "text", file, line);
    }
    return QTest::qVerify(text.isEmpty(), "text.isEmpty()",
                          "only buttons, labels and text boxes have a caption here", file, line);
}

// "T" or "F" for each named button, in the order given.
inline QString enabledStates(const ui::Form& form, const QStringList& buttonNames,
                             Caller where = Caller::current())
{
    QString states;
    for (const QString& name : buttonNames) {
        const QByteArray latin1 = name.toLatin1();
        const QPushButton* target = button(form, latin1.constData());
        if (target == nullptr) {
            missingControl(form, "button", latin1.constData(), where);
            return {};
        }
        states += target->isEnabled() ? u'T' : u'F';
    }
    return states;
}

inline QStringList listItems(const ui::Form& form, Caller where = Caller::current())
{
    QStringList items;
    const auto* list = control<QListView>(form, "List1");
    if (list == nullptr) {
        missingControl(form, "list", "List1", where);
        return items;
    }
    // What the list shows, row by row from the top.
    const QAbstractItemModel* entries = list->model();
    for (int row = 0; row < entries->rowCount(); ++row) {
        items << entries->index(row, 0).data().toString();
    }
    return items;
}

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
    explicit NextMessageBox(std::function<void(QMessageBox*)> whileUp = {})
        : whileUp_(std::move(whileUp))
    {
        QObject::connect(&poll_, &QTimer::timeout, &poll_, [this] { answer(); });
        poll_.start(10);
    }

    // What the box showed; empty while none has come up.
    [[nodiscard]] const std::optional<ShownBox>& shown() const { return shown_; }

    // True when a box came up, every check made while it was up passed, and
    // no modal window is left. Otherwise false, with the current test failed
    // at the caller's line for what went wrong.
    [[nodiscard]] bool answered(Caller where = Caller::current()) const
    {
        const char* file = where.file_name();
        const int line = int(where.line());
        if (!QTest::qVerify(shown_.has_value(), "shown()", "no message box came up", file, line)) {
            return false;
        }
        if (failedWhileUp_) {
            // The check that failed has said why, at its own line.
            return false;
        }
        return QTest::qVerify(QApplication::activeModalWidget() == nullptr,
                              "QApplication::activeModalWidget() == nullptr",
                              "a modal window is still up after the message box", file, line);
    }

private:
    void answer()
    {
        QPointer<QMessageBox> box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // Looked at once it is on screen, as a player sees it, with the
        // layout it has asked for in place.
        if (box == nullptr || !box->isVisible() || box->windowHandle() == nullptr ||
            !box->windowHandle()->isExposed()) {
            return;
        }
        poll_.stop();
        QCoreApplication::sendPostedEvents(box, QEvent::LayoutRequest);
        shown_ = ShownBox{
            box->windowTitle(),         box->text(),           box->icon(), box->standardButtons(),
            int(box->buttons().size()), box->windowModality(), box->width()};
        if (whileUp_) {
            whileUp_(box);
        }
        failedWhileUp_ = QTest::currentTestFailed();
        if (box != nullptr && box->isVisible()) {
            if (QAbstractButton* ok = box->button(QMessageBox::Ok)) {
                QTest::mouseClick(ok, Qt::LeftButton);
            }
        }
        if (box != nullptr && box->isVisible()) {
            box->done(QMessageBox::Ok);
        }
    }

    std::function<void(QMessageBox*)> whileUp_;
    QTimer poll_;
    std::optional<ShownBox> shown_;
    bool failedWhileUp_ = false;
};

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

// Makes the offscreen platform start with these screens, by name and area in
// the virtual desktop, at 96 dots per inch and with two-pixel window frames, so
// that a frame and a client area at the same place can be told apart. Call it
// before the application starts; the configuration is written to DIR, which
// must last as long. The platform adds the screens in the order of their names
// and makes the first one added the primary. False when it cannot be written.
[[nodiscard]] inline bool useOffscreenScreens(const QTemporaryDir& dir,
                                              const std::vector<std::pair<QString, QRect>>& screens)
{
    QStringList listed;
    for (const auto& [name, area] : screens) {
        listed.append(QStringLiteral(R"({"name": "%1", "x": %2, "y": %3, "width": %4,
            "height": %5, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1})")
                          .arg(name)
                          .arg(area.x())
                          .arg(area.y())
                          .arg(area.width())
                          .arg(area.height()));
    }
    const QString config = dir.filePath(QStringLiteral("screens.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    file.write(QStringLiteral(R"({"windowFrameMargins": true, "screens": [%1]})")
                   .arg(listed.join(QLatin1Char(',')))
                   .toUtf8());
    // The toolkit splits the platform's arguments at colons, so a path with a
    // drive letter (C:/...) would be cut after it: there the file is named from
    // its own folder, made the current one.
    QString argument = config;
    if (argument.contains(QLatin1Char(':'))) {
        if (!QDir::setCurrent(dir.path())) {
            return false;
        }
        argument = QStringLiteral("screens.json");
    }
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + argument.toLocal8Bit());
    return true;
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
