// The window tests' helpers (testsupport.h).
#include "tests/support/testsupport.h"

#include <QAbstractButton>
#include <QDir>

namespace kadrelo::test {

QPushButton* button(const ui::Form& form, const char* name)
{
    return control<QPushButton>(form, name);
}

// Returns false in every case, so a bool helper can fail and leave in one statement. qFail()
// records the failure but does not end the function that calls it.
bool missingControl(const ui::Form& form, const char* kind, const char* name, Caller where)
{
    const QString window =
        form.isLoaded() ? form.window()->objectName() : QStringLiteral("an unloaded window");
    QTest::qFail(qPrintable(QStringLiteral("%1 has no %2 named \"%3\"")
                                .arg(window, QLatin1String(kind), QLatin1String(name))),
                 where.file_name(), int(where.line()));
    return false;
}

QString caption(const ui::Form& form, const char* labelName, Caller where)
{
    const auto* label = control<QLabel>(form, labelName);
    if (label == nullptr) {
        missingControl(form, "label", labelName, where);
        return {};
    }
    return label->text();
}

bool click(const ui::Form& form, const char* buttonName, Caller where)
{
    QPushButton* target = button(form, buttonName);
    if (target == nullptr) {
        return missingControl(form, "button", buttonName, where);
    }
    QTest::mouseClick(target, Qt::LeftButton);
    // True means that the button was found and clicked at, not that it reacted: a disabled one
    // gives true as well.
    return true;
}

bool choose(const ui::Form& form, const char* itemName, Caller where)
{
    auto* item = control<QAction>(form, itemName);
    if (item == nullptr) {
        return missingControl(form, "menu item", itemName, where);
    }
    item->trigger();
    return true;
}

// The -1 for a missing timer stays distinct from 0, which tick() takes to mean a stopped one.
int interval(const ui::Form& form, Caller where)
{
    const auto* timer = tickTimer(form);
    if (timer == nullptr) {
        missingControl(form, "timer", tickTimerName(form), where);
        return -1;
    }
    return timer->interval();
}

bool tick(const ui::Form& form, int n, Caller where)
{
    auto* timer = tickTimer(form);
    if (timer == nullptr) {
        return missingControl(form, "timer", tickTimerName(form), where);
    }
    // A stopped timer is reported by the result alone; no failure is recorded here, so the caller
    // has to check it.
    if (timer->interval() == 0) {
        return false;
    }
    for (int i = 0; i < n; ++i) {
        Q_EMIT timer->timer();
    }
    return true;
}

// With the steps click, ticks(3), click and a stopped timer, the first click is played, tick()
// returns false and the last click is never tried.
bool play(const ui::Form& form, const Steps& steps, Caller where)
{
    for (const Step& step : steps) {
        // Starts as false so that a kind without a case below counts as not played.
        bool played = false;
        switch (step.kind) {
        case Step::Kind::Click:
            played = click(form, step.name, where);
            break;
        case Step::Kind::MenuItem:
            played = choose(form, step.name, where);
            break;
        case Step::Kind::Ticks:
            played = tick(form, step.count, where);
            break;
        }
        if (!played) {
            return false;
        }
    }
    return true;
}

// Calls the functions behind the QVERIFY and QCOMPARE macros, because the macros would report a
// line of this helper and return without a value.
bool controlMatchesLayout(const ui::Form& form, Caller where)
{
    const char* file = where.file_name();
    const int line = int(where.line());
    const char* name = QTest::currentDataTag();
    auto* widget = control<QWidget>(form, name);
    if (!QTest::qVerify(widget != nullptr, "widget != nullptr", name, file, line)) {
        return false;
    }
    // qData() gives an untyped pointer into the current data row, so the type id and the cast must
    // name the same type as the "text" column.
    const auto text = *static_cast<const QString*>(QTest::qData("text", qMetaTypeId<QString>()));
    // The second argument names the column that holds the expected value. QFontInfo gives the
    // family really used after font matching, where font().family() would only repeat the one
    // asked for.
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
    // A control of another type has no text to compare, so a row that expects some fails here
    // instead of passing unnoticed.
    return QTest::qVerify(text.isEmpty(), "text.isEmpty()",
                          "only buttons, labels and text boxes have a caption here", file, line);
}

// Three buttons of which the second is disabled give "TFT". A missing button gives an empty
// string, not the part built so far.
QString enabledStates(const ui::Form& form, const QStringList& buttonNames, Caller where)
{
    QString states;
    for (const QString& name : buttonNames) {
        // Held in a variable because constData() points into it and is used until the end of this
        // round.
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

// An empty result means either a list without rows or, with the test failed, no list.
QStringList listItems(const ui::Form& form, Caller where)
{
    QStringList items;
    const auto* list = control<QListView>(form, names::mainWindow::results);
    if (list == nullptr) {
        missingControl(form, "list", names::mainWindow::results, where);
        return items;
    }
    // What the list shows, row by row from the top.
    const QAbstractItemModel* entries = list->model();
    for (int row = 0; row < entries->rowCount(); ++row) {
        items << entries->index(row, 0).data().toString();
    }
    return items;
}

void quietOffscreenPlatform()
{
    // Static, because a message handler is a plain function pointer and its lambda can capture
    // nothing. Calling this again while the filter is installed would make next the filter itself,
    // and forwarding would never end.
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

bool useOffscreenScreens(const QTemporaryDir& dir,
                         const std::vector<std::pair<QString, QRect>>& screens)
{
    QStringList listed;
    for (const auto& [name, area] : screens) {
        // A QRect(800, 0, 640, 480) becomes x 800, y 0, width 640 and height 480.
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
    // The text reaches the disk at the latest when file is destroyed on return, before the
    // platform starts and reads it.
    file.write(QStringLiteral(R"({"windowFrameMargins": true, "screens": [%1]})")
                   .arg(listed.join(QLatin1Char(',')))
                   .toUtf8());
    // The toolkit splits the platform's arguments at colons, so a path with a
    // drive letter (C:/...) would be cut after it: there the file is named from
    // its own folder, made the current one.
    QString argument = config;
    if (argument.contains(QLatin1Char(':'))) {
        // The current directory stays changed after the return, since the bare file name is found
        // only from there.
        if (!QDir::setCurrent(dir.path())) {
            return false;
        }
        argument = QStringLiteral("screens.json");
    }
    // A folder /tmp/a gives offscreen:configfile=/tmp/a/screens.json, and C:/a gives
    // offscreen:configfile=screens.json.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + argument.toLocal8Bit());
    return true;
}

ui::Form* windowNamed(ui::Program& program, const QString& name, Caller where)
{
    if (name == QLatin1String(names::mainWindow::window)) {
        return &program.mainWindow();
    }
    if (name == QLatin1String(names::instructionsWindow::window)) {
        return &program.instructionsWindow();
    }
    if (name == QLatin1String(names::trainingWindow::window)) {
        return &program.trainingWindow();
    }
    QTest::qFail(qPrintable(QStringLiteral("the program has no window named \"%1\"").arg(name)),
                 where.file_name(), int(where.line()));
    return nullptr;
}

// deleteLater() waits for a return to the event loop, which a running test function does not make,
// and processEvents() does not stand in for it. The null receiver means the pending deletes of all
// objects. RunningProgramOn::finish() relies on this before it counts the windows left.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Create this before the step that opens the box: a modal box holds up its caller, and only the
// timer, running in the box's own event loop, can then reach it.
NextMessageBox::NextMessageBox(std::function<void(QMessageBox*)> whileUp)
    : whileUp_(std::move(whileUp))
{
    // With poll_ as sender and context, the connection ends together with this object.
    QObject::connect(&poll_, &QTimer::timeout, &poll_, [this] { answer(); });
    poll_.start(10);
}

bool NextMessageBox::answered(Caller where) const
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

// Runs at each timeout until a box is ready; an early return leaves the timer running for another
// try.
void NextMessageBox::answer()
{
    // A QPointer turns null if whileUp_ closes and deletes the box, which the checks further down
    // depend on.
    QPointer<QMessageBox> box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // Looked at once it is on screen, as a player sees it, with the
    // layout it has asked for in place.
    if (box == nullptr || !box->isVisible() || box->windowHandle() == nullptr ||
        !box->windowHandle()->isExposed()) {
        return;
    }
    // Stopped before whileUp_ runs, because an event loop spun in there could otherwise enter
    // answer() again for the same box.
    poll_.stop();
    QCoreApplication::sendPostedEvents(box, QEvent::LayoutRequest);
    // Recorded before whileUp_, which may close the box. The values follow the order of ShownBox's
    // fields.
    shown_ = ShownBox{
        box->windowTitle(),         box->text(),           box->icon(), box->standardButtons(),
        int(box->buttons().size()), box->windowModality(), box->width()};
    if (whileUp_) {
        whileUp_(box);
    }
    // A failed check only returns from whileUp_, so its outcome is read from the state of the
    // test.
    failedWhileUp_ = QTest::currentTestFailed();
    if (box != nullptr && box->isVisible()) {
        if (QAbstractButton* ok = box->button(QMessageBox::Ok)) {
            QTest::mouseClick(ok, Qt::LeftButton);
        }
    }
    // Reached with the box still up when it has no OK button or the click did not close it.
    // Without done() the box's event loop would go on and the test would hang.
    if (box != nullptr && box->isVisible()) {
        box->done(QMessageBox::Ok);
    }
}

QString textBoxText(const ui::Form& form, const char* textBoxName, Caller where)
{
    const auto* textBox = control<QLineEdit>(form, textBoxName);
    if (textBox == nullptr) {
        missingControl(form, "text box", textBoxName, where);
        return {};
    }
    return textBox->text();
}

bool focusOn(const ui::Form& form, const char* name, Caller where)
{
    auto* widget = control<QWidget>(form, name);
    if (widget == nullptr) {
        return missingControl(form, "control", name, where);
    }
    // The reason matters: a line edit selects all its text when focus comes by Tab, but not on a
    // plain setFocus().
    widget->setFocus(Qt::TabFocusReason);
    return true;
}
} // namespace kadrelo::test
