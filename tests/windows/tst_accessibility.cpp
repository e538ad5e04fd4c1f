// What assistive technology and the keyboard can reach: named controls, a time
// label that stays concealed on the main window and readable on the training
// window, buttons pressed with Space or Return, and the menus reached with Alt.
#include "tests/support/programtest.h"
#include "ui/about.h"

#include <QAccessible>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include <memory>

using namespace kadrelo;
namespace mainWindow = kadrelo::names::mainWindow;
namespace instructionsWindow = kadrelo::names::instructionsWindow;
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

class TestAccessibility : public test::ProgramTest
{
    Q_OBJECT

private Q_SLOTS:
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
        const QString main = mainWindow::window;
        const QString instructions = instructionsWindow::window;
        const QString training = trainingWindow::window;
        // clang-format off
        QTest::newRow("Start")                          << main         << mainWindow::start           << "スタート";
        QTest::newRow("Stop")                           << main         << mainWindow::stop            << "ストップ";
        QTest::newRow("Again")                          << main         << mainWindow::again           << "もう一度";
        QTest::newRow("Clear list")                     << main         << mainWindow::clearList       << "リストクリア";
        QTest::newRow("Training")                       << main         << mainWindow::training        << "トレーニング";
        QTest::newRow("the time shown, by its caption") << main         << mainWindow::shownTime       << "ただいまのタイム";
        QTest::newRow("the list, by its caption")       << main         << mainWindow::results         << "今回の今までのタイム";
        QTest::newRow("End training")                   << training     << trainingWindow::endTraining << "トレーニング終了";
        QTest::newRow("Reset")                          << training     << trainingWindow::reset       << "リセット";
        QTest::newRow("Close")                          << instructions << instructionsWindow::close   << "閉じる";
        // clang-format on
    }

    void controlsHaveNames()
    {
        QFETCH(QString, window);
        QFETCH(QString, control);
        QVERIFY(choose(run.program->mainWindow(), mainWindow::instructionsItem));
        if (window == trainingWindow::window) {
            QVERIFY(click(run.program->mainWindow(), mainWindow::training));
        }
        const ui::Form* form = test::windowNamed(*run.program, window);
        QVERIFY(form != nullptr);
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
        auto* menu = control<QMenu>(mainWindow, mainWindow::menu);
        QVERIFY(QTest::qWaitFor([&] { return menu->isVisible(); }));
        QTest::keyClick(menu, Qt::Key_Return);
        QCOMPARE(interval(mainWindow), 98);
    }

    void windowsArePresentedAsWindows_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("name");
        // clang-format off
        QTest::newRow("main window")  << QString(mainWindow::window)         << int(QAccessible::Window) << "Kadrelo-ぴったし3秒当てましょう-";
        QTest::newRow("instructions") << QString(instructionsWindow::window) << int(QAccessible::Dialog) << "操作方法";
        QTest::newRow("training")     << QString(trainingWindow::window)     << int(QAccessible::Window) << "トレーニング";
        // clang-format on
    }

    // Each window is a window to assistive technology, named by its caption,
    // not a nameless filler.
    void windowsArePresentedAsWindows()
    {
        QFETCH(QString, window);
        ui::Program& program = *run.program;
        QVERIFY(choose(program.mainWindow(), mainWindow::instructionsItem));
        QVERIFY(click(program.mainWindow(), mainWindow::training));
        const ui::Form* form = test::windowNamed(program, window);
        QVERIFY(form != nullptr);
        QAccessibleInterface* iface = accessible(form->window());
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
        QVERIFY(choose(run.program->mainWindow(), mainWindow::instructionsItem));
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
            accessible(control<QObject>(instructionsWindow, instructionsWindow::instructions));
        QVERIFY(instructions->relations().isEmpty());
        QVERIFY(!instructions->state().invisible);
        QVERIFY(
            ui::instructionsText().startsWith(QString::fromUtf8("スタートを押し3秒たったら\n")));
        const QStringList texts = readableTexts(window);
        QCOMPARE(texts.filter(QString::fromUtf8("スタートを押し3秒たったら")).size(), 1);
        QCOMPARE(instructionsWindow.window()->focusWidget(),
                 control<QWidget>(instructionsWindow, instructionsWindow::close));
    }

    // The do-not-maximise label lies outside the client area like the time label, and is as
    // silent: invisible, and without a text.
    void doNotMaximiseLabelIsConcealed()
    {
        const ui::MainWindow& mainWindow = run.program->mainWindow();
        QAccessibleInterface* doNotMaximise =
            accessible(control<QObject>(mainWindow, mainWindow::doNotMaximise));
        QVERIFY(doNotMaximise->state().invisible);
        QVERIFY(!doNotMaximise->state().focusable);
        QCOMPARE(doNotMaximise->text(QAccessible::Name), QString());
        QVERIFY(!readableTexts(accessible(mainWindow.window()))
                     .contains(QString::fromUtf8("最大化しないでください")));
        QCOMPARE(test::caption(mainWindow, mainWindow::doNotMaximise),
                 QString::fromUtf8("最大化しないでください"));
    }
};

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
