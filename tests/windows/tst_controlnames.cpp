// The names that tests and accessibility tools find the windows, controls and
// menu items by. This is the one test that spells them out: each loaded window
// carries exactly the names it must, each name is the kind of control it names,
// and every other test finds them through ui/controlnames.h.
#include "tests/support/programtest.h"

#include <QMessageBox>

using namespace kadrelo;
namespace mainWindow = kadrelo::names::mainWindow;
namespace instructionsWindow = kadrelo::names::instructionsWindow;
namespace trainingWindow = kadrelo::names::trainingWindow;

namespace {

// The names of a window and of everything in it, sorted. The toolkit names
// parts of its own (qt_..., a layout, the style under a proxy style); those
// and the unnamed ones are not the program's.
QStringList namesIn(const QWidget* window)
{
    // findChildren returns descendants only, so the window's own name has to be put in by hand. It
    // is added unfiltered: a window without a name leaves an empty string in the list, which then
    // fails the comparison.
    QStringList found{window->objectName()};
    // QObject rather than QWidget, because the timers and the menu actions carry names too and are
    // not widgets. The search is recursive, so controls inside the client area are found as well.
    const auto objects = window->findChildren<QObject*>();
    for (const QObject* object : objects) {
        const QString name = object->objectName();
        // inherits also matches base classes, so a QVBoxLayout is left out as a QLayout without
        // being listed here.
        if (!name.isEmpty() && !name.startsWith(QLatin1String("qt_")) &&
            !object->inherits("QLayout") && !object->inherits("QStyle")) {
            // Repeats are kept on purpose: two controls called "Label1" give two entries, and the
            // comparison with a list that has it once fails.
            found << name;
        }
    }
    // findChildren follows the object tree, whose order is no part of the check. The expected list
    // goes through the same sort, so "Form1" and "client" fall in the same order on both sides.
    found.sort();
    return found;
}

// Takes its list by value, so the sort works on a copy and the fetched row is left as it was.
QStringList sorted(QStringList names)
{
    names.sort();
    return names;
}

} // namespace

// The two tables check from opposite ends. windowCarriesItsNames starts from the loaded windows
// and catches a name too many or too few; namesAreTheControls starts from the constants and checks
// spelling, window, class and uniqueness. A new named control therefore needs its name in the
// first table and a row in the second.
class TestControlNames : public test::ProgramTest
{
    Q_OBJECT

private Q_SLOTS:
    // The order of the names within a row is free, since both sides are sorted before they are
    // compared.
    void windowCarriesItsNames_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QStringList>("names");
        // clang-format off
        QTest::newRow("main window")         << "Form1" << QStringList{"Form1", "client", "Command1", "Command2", "Command3", "Command4", "Command5", "Label1", "Label2", "Label3", "Label4", "Text1", "List1", "Timer1", "menu", "start", "stop", "mone", "clear", "line", "practice", "end", "help", "use", "l", "ver"};
        // "Label1" and "Command1" occur in all three windows. A name is unique only within its
        // window, so every lookup needs the window as well.
        QTest::newRow("instructions window") << "Form2" << QStringList{"Form2", "Label1", "Command1"};
        QTest::newRow("training window")     << "Form3" << QStringList{"Form3", "Command1", "Command2", "Command3", "Command4", "Label1", "Label2", "Timer1"};
        // clang-format on
    }

    // With every window loaded, each carries its own names, each once, and no
    // other.
    void windowCarriesItsNames()
    {
        QFETCH(QString, window);
        QFETCH(QStringList, names);
        // Every row opens both secondary windows, whichever it looks at, so one body serves all
        // three. The instructions come first because opening training disables the main window.
        QVERIFY(test::choose(run.program->mainWindow(), mainWindow::instructionsItem));
        QVERIFY(test::click(run.program->mainWindow(), mainWindow::training));
        const ui::Form* form = test::windowNamed(*run.program, window);
        QVERIFY(form != nullptr);
        // Checked before window() is used below, as a form can exist while its window is not
        // loaded.
        QVERIFY(form->isLoaded());
        QCOMPARE(namesIn(form->window()), sorted(names));
    }

    // A notice box, up, carries its own name and none of a window's.
    void noticeBoxCarriesItsName()
    {
        // The desktop the other tests run on only records notices in a list. The names can be read
        // only from a real QMessageBox, so the test changes desktops first.
        QVERIFY(moveToTheRealDesktop());
        QStringList found;
        // The watcher has to be in place before About is chosen, because the command does not
        // return until the box is answered. The names are copied out while the box is up, into a
        // list declared before the watcher that refers to it.
        test::NextMessageBox box([&found](QMessageBox* shown) { found = namesIn(shown); });
        QVERIFY(test::choose(real.program->mainWindow(), mainWindow::aboutItem));
        QVERIFY(box.answered());
        // One entry means that the box itself is named and nothing inside it carries a name of the
        // program's. If the callback had never run, the list would be empty and fail here too.
        QCOMPARE(found, QStringList{"notice"});
    }

    // Each row ties a constant to its spelling, its window and its class. The spelling is typed
    // out a second time so that changing a constant alone makes its row fail.
    void namesAreTheControls_data()
    {
        QTest::addColumn<QString>("name"); // as ui/controlnames.h gives it
        QTest::addColumn<QString>("literal");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("kind"); // the class the control is or derives from
        // clang-format off
        QTest::newRow("main window")                       << QString(mainWindow::window)                 << "Form1"    << "Form1" << "QMainWindow";
        // A kind may be a base class: any widget passes as "QWidget", so this row asks less than
        // those that name a button or a label.
        QTest::newRow("main window client area")           << QString(mainWindow::client)                 << "client"   << "Form1" << "QWidget";
        QTest::newRow("main window Start")                 << QString(mainWindow::start)                  << "Command1" << "Form1" << "QPushButton";
        QTest::newRow("main window Stop")                  << QString(mainWindow::stop)                   << "Command2" << "Form1" << "QPushButton";
        QTest::newRow("main window Again")                 << QString(mainWindow::again)                  << "Command3" << "Form1" << "QPushButton";
        QTest::newRow("main window Clear list")            << QString(mainWindow::clearList)              << "Command4" << "Form1" << "QPushButton";
        QTest::newRow("main window Training")              << QString(mainWindow::training)               << "Command5" << "Form1" << "QPushButton";
        QTest::newRow("main window time label")            << QString(mainWindow::timeLabel)              << "Label1"   << "Form1" << "QLabel";
        QTest::newRow("main window times so far caption")  << QString(mainWindow::timesSoFarCaption)      << "Label2"   << "Form1" << "QLabel";
        QTest::newRow("main window current time caption")  << QString(mainWindow::currentTimeCaption)     << "Label3"   << "Form1" << "QLabel";
        QTest::newRow("main window do not maximise")       << QString(mainWindow::doNotMaximise)          << "Label4"   << "Form1" << "QLabel";
        QTest::newRow("main window shown time")            << QString(mainWindow::shownTime)              << "Text1"    << "Form1" << "QLineEdit";
        // A QListWidget would pass as well, since it derives from QListView.
        QTest::newRow("main window results")               << QString(mainWindow::results)                << "List1"    << "Form1" << "QListView";
        // The kind is compared with the class name in the meta-object, which includes the
        // namespaces. "IntervalTimer" alone would not match.
        QTest::newRow("main window tick timer")            << QString(mainWindow::tickTimer)              << "Timer1"   << "Form1" << "kadrelo::platform::IntervalTimer";
        // The name sits on the menu itself; on the action that opens it, the kind check would
        // fail.
        QTest::newRow("menu")                              << QString(mainWindow::menu)                   << "menu"     << "Form1" << "QMenu";
        QTest::newRow("menu Start")                        << QString(mainWindow::startItem)              << "start"    << "Form1" << "QAction";
        QTest::newRow("menu Stop")                         << QString(mainWindow::stopItem)               << "stop"     << "Form1" << "QAction";
        // The literal cannot be worked out from the role: againItem is "mone", trainingItem is
        // "practice" and exitItem is "end". These rows are what holds the pairs together.
        QTest::newRow("menu Again")                        << QString(mainWindow::againItem)              << "mone"     << "Form1" << "QAction";
        QTest::newRow("menu Clear list")                   << QString(mainWindow::clearListItem)          << "clear"    << "Form1" << "QAction";
        // A separator in a menu is a QAction like the commands, and this row checks no more than
        // that class.
        QTest::newRow("menu separator")                    << QString(mainWindow::menuSeparator)          << "line"     << "Form1" << "QAction";
        QTest::newRow("menu Training")                     << QString(mainWindow::trainingItem)           << "practice" << "Form1" << "QAction";
        QTest::newRow("menu Exit")                         << QString(mainWindow::exitItem)               << "end"      << "Form1" << "QAction";
        QTest::newRow("help menu")                         << QString(mainWindow::helpMenu)               << "help"     << "Form1" << "QMenu";
        QTest::newRow("help Instructions")                 << QString(mainWindow::instructionsItem)       << "use"      << "Form1" << "QAction";
        QTest::newRow("help separator")                    << QString(mainWindow::helpSeparator)          << "l"        << "Form1" << "QAction";
        QTest::newRow("help About")                        << QString(mainWindow::aboutItem)              << "ver"      << "Form1" << "QAction";
        QTest::newRow("instructions window")               << QString(instructionsWindow::window)         << "Form2"    << "Form2" << "QWidget";
        QTest::newRow("instructions window instructions") << QString(instructionsWindow::instructions)   << "Label1"   << "Form2" << "QLabel";
        QTest::newRow("instructions window Close")         << QString(instructionsWindow::close)          << "Command1" << "Form2" << "QPushButton";
        QTest::newRow("training window")                   << QString(trainingWindow::window)             << "Form3"    << "Form3" << "QWidget";
        QTest::newRow("training window Start")             << QString(trainingWindow::start)              << "Command1" << "Form3" << "QPushButton";
        QTest::newRow("training window Stop")              << QString(trainingWindow::stop)               << "Command2" << "Form3" << "QPushButton";
        QTest::newRow("training window Reset")             << QString(trainingWindow::reset)              << "Command3" << "Form3" << "QPushButton";
        QTest::newRow("training window End training")      << QString(trainingWindow::endTraining)        << "Command4" << "Form3" << "QPushButton";
        QTest::newRow("training window time label")        << QString(trainingWindow::timeLabel)          << "Label1"   << "Form3" << "QLabel";
        QTest::newRow("training window time caption")      << QString(trainingWindow::timeCaption)        << "Label2"   << "Form3" << "QLabel";
        QTest::newRow("training window tick timer")        << QString(trainingWindow::tickTimer)          << "Timer1"   << "Form3" << "kadrelo::platform::IntervalTimer";
        // The empty window makes the test stop after the spelling check, so the kind is never read
        // and stays empty too.
        QTest::newRow("notice box")                        << QString(names::noticeBox::window)           << "notice"   << ""      << "";
        // clang-format on
    }

    // Each name in ui/controlnames.h is the one the layout gives, and names a
    // control of the kind its role needs, in its own window.
    void namesAreTheControls()
    {
        QFETCH(QString, name);
        QFETCH(QString, window);
        QFETCH(QString, kind);
        // Compares with the "literal" column of the current row. It stands before the early return
        // so that the notice box has its spelling checked as well.
        QTEST(name, "literal");
        if (window.isEmpty()) {
            return; // the notice box, looked at while it is up above
        }
        QVERIFY(test::choose(run.program->mainWindow(), mainWindow::instructionsItem));
        QVERIFY(test::click(run.program->mainWindow(), mainWindow::training));
        const ui::Form* form = test::windowNamed(*run.program, window);
        QVERIFY(form != nullptr);
        // A window is not among its own descendants, so its name is compared first: "Form2" yields
        // the window, "Label1" goes on to the lookup. The lookup asks for a QObject because some
        // rows name actions or timers.
        const QObject* named = form->window()->objectName() == name
                                   ? form->window()
                                   : test::control<QObject>(*form, name.toLatin1().constData());
        // A failed check leaves the test function, so the lines below can use the pointer.
        QVERIFY2(named != nullptr, qPrintable(window + " has nothing named " + name));
        // True for the class itself and for anything derived from it, so a control may be
        // subclassed without a change to the table. The failure message gives the actual class.
        QVERIFY2(named->inherits(kind.toLatin1().constData()),
                 qPrintable(name + " is a " + QLatin1String(named->metaObject()->className())));
        // The only one of that name in its window.
        const qsizetype carriers = form->window()->findChildren<QObject*>(name).size() +
                                   (form->window()->objectName() == name ? 1 : 0);
        // findChildren leaves out the window, hence the extra one in the sum: "Command1" in Form3
        // gives 1 + 0, "Form3" gives 0 + 1. With a total of 2, a lookup by name could return
        // either object. The cast is there because QCOMPARE wants both sides of one type.
        QCOMPARE(carriers, qsizetype(1));
    }
};

// The moc file is included below because the Q_OBJECT class is defined in this source file and not
// in a header.
QTEST_MAIN(TestControlNames)
#include "tst_controlnames.moc"
