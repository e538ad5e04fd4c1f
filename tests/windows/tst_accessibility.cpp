// What assistive technology and the keyboard can reach: named controls, a time
// label that stays concealed on the main window and readable on the training
// window, buttons pressed with Space or Return, and the menus reached with Alt.
#include "tests/support/testsupport.h"
#include "ui/about.h"

#include <QAccessible>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include <memory>

using namespace kadrelo;
namespace mainWindow = kadrelo::names::mainWindow;
namespace trainingWindow = kadrelo::names::trainingWindow;
using kadrelo::test::choose;
using kadrelo::test::click;
using kadrelo::test::control;
using kadrelo::test::interval;
using kadrelo::test::tick;

namespace {

// Every text that assistive technology can read anywhere below the interface.
QStringList readableTexts(QAccessibleInterface* node)
{
    QStringList texts;
    for (QAccessible::Text kind :
         {QAccessible::Name, QAccessible::Description, QAccessible::Value, QAccessible::Help}) {
        if (const QString text = node->text(kind); !text.isEmpty()) {
            texts << text;
        }
    }
    for (int i = 0; i < node->childCount(); ++i) {
        if (QAccessibleInterface* child = node->child(i)) {
            texts << readableTexts(child);
        }
    }
    return texts;
}

QAccessibleInterface* accessible(QObject* object)
{
    return QAccessible::queryAccessibleInterface(object);
}

} // namespace

class TestAccessibility : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::quietOffscreenPlatform(); }

    void init() { QVERIFY(run.start()); }
    void cleanup() { run.finish(); }

    // While the hidden stopwatch runs, nothing in the main window's accessible
    // tree gives the time away, and its label reports itself invisible.
    void mainWindowNeverExposesTheRunningTime()
    {
        const ui::MainWindow& mainWindow = run.program->mainWindow();
        QVERIFY(click(mainWindow, mainWindow::start));
        QVERIFY(tick(mainWindow, 25));
        QCOMPARE(test::caption(mainWindow, mainWindow::timeLabel), QString("0:00:02:5"));

        const QStringList texts = readableTexts(accessible(mainWindow.window()));
        QVERIFY(texts.contains(QString::fromUtf8("ストップ")));
        for (const QString& text : texts) {
            QVERIFY2(!text.contains(u"0:00:"), qPrintable(text));
        }
        QAccessibleInterface* timeLabel =
            accessible(control<QObject>(mainWindow, mainWindow::timeLabel));
        QVERIFY(timeLabel->state().invisible);
        QVERIFY(!timeLabel->state().focusable);
    }

    // On the training window the running time is there to be read.
    void trainingWindowReadsTheRunningTime()
    {
        QVERIFY(click(run.program->mainWindow(), mainWindow::training));
        const ui::TrainingWindow& trainingWindow = run.program->trainingWindow();
        QVERIFY(click(trainingWindow, trainingWindow::start));
        QVERIFY(tick(trainingWindow, 25));
        QAccessibleInterface* timeLabel =
            accessible(control<QObject>(trainingWindow, trainingWindow::timeLabel));
        QCOMPARE(timeLabel->text(QAccessible::Name), QString("0:00:02:5"));
        QVERIFY(!timeLabel->state().invisible);
    }

    void controlsHaveNames_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        QTest::newRow("Start") << "Form1"
                               << "Command1"
                               << "スタート";
        QTest::newRow("Stop") << "Form1"
                              << "Command2"
                              << "ストップ";
        QTest::newRow("Again") << "Form1"
                               << "Command3"
                               << "もう一度";
        QTest::newRow("Clear list") << "Form1"
                                    << "Command4"
                                    << "リストクリア";
        QTest::newRow("Training") << "Form1"
                                  << "Command5"
                                  << "トレーニング";
        QTest::newRow("Text1, by its caption") << "Form1"
                                               << "Text1"
                                               << "ただいまのタイム";
        QTest::newRow("List1, by its caption") << "Form1"
                                               << "List1"
                                               << "今回の今までのタイム";
        QTest::newRow("End training") << "Form3"
                                      << "Command4"
                                      << "トレーニング終了";
        QTest::newRow("Reset") << "Form3"
                               << "Command3"
                               << "リセット";
        QTest::newRow("Close") << "Form2"
                               << "Command1"
                               << "閉じる";
    }

    void controlsHaveNames()
    {
        QFETCH(QString, window);
        QFETCH(QString, control);
        QVERIFY(choose(run.program->mainWindow(), "use"));
        if (window == "Form3") {
            QVERIFY(click(run.program->mainWindow(), mainWindow::training));
        }
        const ui::Form* form =
            window == "Form1"   ? static_cast<ui::Form*>(&run.program->mainWindow())
            : window == "Form2" ? static_cast<ui::Form*>(&run.program->instructionsWindow())
                                : static_cast<ui::Form*>(&run.program->trainingWindow());
        QObject* widget = test::control<QObject>(*form, control.toLatin1().constData());
        QVERIFY(widget);
        QTEST(accessible(widget)->text(QAccessible::Name), "name");
    }

    void keysPressTheFocusedButton_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Space") << int(Qt::Key_Space);
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Enter") << int(Qt::Key_Enter);
    }

    // Tab to Start, press it with the key, and the hidden stopwatch runs.
    void keysPressTheFocusedButton()
    {
        QFETCH(int, key);
        const ui::MainWindow& mainWindow = run.program->mainWindow();
        mainWindow.window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(mainWindow.window()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), control<QWidget>(mainWindow, mainWindow::start));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QCOMPARE(interval(mainWindow), 100);
    }

    // Alt puts the menu bar under the keyboard; Down opens メニュー and Return
    // chooses its first item, the menu Start.
    void altReachesTheMenus()
    {
        const ui::MainWindow& mainWindow = run.program->mainWindow();
        mainWindow.window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(mainWindow.window()));
        QMenuBar* bar = qobject_cast<QMainWindow*>(mainWindow.window())->menuBar();
        QTest::keyClick(mainWindow.window(), Qt::Key_Alt);
        QVERIFY(bar->activeAction() != nullptr);
        QTest::keyClick(bar, Qt::Key_Down);
        auto* menu = control<QMenu>(mainWindow, "menu");
        QVERIFY(QTest::qWaitFor([&] { return menu->isVisible(); }));
        QTest::keyClick(menu, Qt::Key_Return);
        QCOMPARE(interval(mainWindow), 98);
    }

    void windowsArePresentedAsWindows_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("name");
        QTest::newRow("main window")
            << "Form1" << int(QAccessible::Window) << "Kadrelo-ぴったし3秒当てましょう-";
        QTest::newRow("instructions") << "Form2" << int(QAccessible::Dialog) << "操作方法";
        QTest::newRow("training") << "Form3" << int(QAccessible::Window) << "トレーニング";
    }

    // Each window is a window to assistive technology, named by its caption,
    // not a nameless filler.
    void windowsArePresentedAsWindows()
    {
        QFETCH(QString, window);
        ui::Program& program = *run.program;
        QVERIFY(choose(program.mainWindow(), "use"));
        QVERIFY(click(program.mainWindow(), "Command5"));
        const ui::Form& form = window == "Form1" ? static_cast<ui::Form&>(program.mainWindow())
                               : window == "Form2"
                                   ? static_cast<ui::Form&>(program.instructionsWindow())
                                   : static_cast<ui::Form&>(program.trainingWindow());
        QAccessibleInterface* iface = accessible(form.window());
        QTEST(int(iface->role()), "role");
        QTEST(iface->text(QAccessible::Name), "name");
        QCOMPARE(iface->parent()->role(), QAccessible::Application);
    }

    // A screen reader presents a dialog that appears with its title and the
    // labels in it that belong to no control: the instructions window holds
    // one such label with the whole text, and its focused Close button. The
    // text is there once, or it would be read out twice.
    void instructionsWindowCarriesItsText()
    {
        QVERIFY(choose(run.program->mainWindow(), "use"));
        const ui::InstructionsWindow& instructionsWindow = run.program->instructionsWindow();
        QAccessibleInterface* window = accessible(instructionsWindow.window());
        QCOMPARE(window->role(), QAccessible::Dialog);
        QCOMPARE(window->text(QAccessible::Name), QString::fromUtf8("操作方法"));

        QStringList children;
        for (int i = 0; i < window->childCount(); ++i) {
            QAccessibleInterface* child = window->child(i);
            children << QString::number(child->role()) + u' ' + child->text(QAccessible::Name);
        }
        QCOMPARE(children,
                 (QStringList{
                     QString::number(QAccessible::StaticText) + u' ' + ui::instructionsText(),
                     QString::number(QAccessible::Button) + QString::fromUtf8(" 閉じる"),
                 }));
        QAccessibleInterface* instructions =
            accessible(control<QObject>(instructionsWindow, "Label1"));
        QVERIFY(instructions->relations().isEmpty());
        QVERIFY(!instructions->state().invisible);
        QVERIFY(
            ui::instructionsText().startsWith(QString::fromUtf8("スタートを押し3秒たったら\n")));
        const QStringList texts = readableTexts(window);
        QCOMPARE(texts.filter(QString::fromUtf8("スタートを押し3秒たったら")).size(), 1);
        QCOMPARE(instructionsWindow.window()->focusWidget(),
                 control<QWidget>(instructionsWindow, "Command1"));
    }

    // The do-not-maximise label lies outside the client area like the time label, and is as
    // silent: invisible, and without a text.
    void doNotMaximiseLabelIsConcealed()
    {
        const ui::MainWindow& mainWindow = run.program->mainWindow();
        QAccessibleInterface* doNotMaximise = accessible(control<QObject>(mainWindow, "Label4"));
        QVERIFY(doNotMaximise->state().invisible);
        QVERIFY(!doNotMaximise->state().focusable);
        QCOMPARE(doNotMaximise->text(QAccessible::Name), QString());
        QVERIFY(!readableTexts(accessible(mainWindow.window()))
                     .contains(QString::fromUtf8("最大化しないでください")));
        QCOMPARE(test::caption(mainWindow, "Label4"), QString::fromUtf8("最大化しないでください"));
    }

private:
    test::RunningProgram run;
};

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
