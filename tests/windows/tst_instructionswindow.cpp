// The instructions window, the About message, and when the program ends.
#include "tests/support/programtest.h"

#include <QFontInfo>

#include <algorithm>
#include <memory>

using namespace kadrelo;
namespace mainWindow = kadrelo::names::mainWindow;
namespace instructionsWindow = kadrelo::names::instructionsWindow;
using kadrelo::test::caption;
using kadrelo::test::choose;
using kadrelo::test::click;
using kadrelo::test::control;

namespace {

// Written as a code point because in the source the character could not be told from ordinary
// blanks.
const QString ideographicSpace = QString(QChar(0x3000));

QString repeated(const QString& piece, int times)
{
    return piece.repeated(times);
}

} // namespace

// The tests compare beeps, quits and notices with absolute numbers, so each has to start on a
// desktop whose counters are at zero.
class TestInstructions : public test::ProgramTest
{
    Q_OBJECT

private Q_SLOTS:
    // Four lines on how to play, then seven ideographic spaces and the credit.
    void instructionsTextIsExact()
    {
        QVERIFY(choose(mainWindow(), mainWindow::instructionsItem));
        const QStringList lines =
            caption(instructionsWindow(), instructionsWindow::instructions).split(u'\n');
        // Guards the indexing below. split keeps empty parts, so a line break at the end of the
        // text would make six lines and fail here.
        QCOMPARE(lines.size(), 5);
        QCOMPARE(lines[0], QString::fromUtf8("スタートを押し3秒たったら"));
        QCOMPARE(lines[1], QString::fromUtf8("ストップを押してください"));
        QCOMPARE(lines[2], QString::fromUtf8("トレーニングモードで3秒の感覚に慣れましょう"));
        QCOMPARE(lines[3], QString::fromUtf8("ただそれだけです"));
        QVERIFY(lines[4].startsWith(repeated(ideographicSpace, 7)));
        // The ideographic space is a single QChar, so this drops exactly the seven checked above.
        const QString credit = lines[4].mid(7);
        QVERIFY(!credit.isEmpty());
        // startsWith would also accept eight spaces. An ideographic space counts as a space, so an
        // eighth one fails here.
        QVERIFY(!credit[0].isSpace());
    }

    // Every load beeps once, after the text is set; bringing the open window to
    // the front neither reloads it nor beeps.
    void loadBeepsOnceAfterTheText()
    {
        QString textAtBeep;
        // Reads the label at the moment of the beep. Had the beep come before the text was set,
        // the check on the first words below would fail.
        run.desktop->onBeep = [&] {
            textAtBeep = caption(instructionsWindow(), instructionsWindow::instructions);
        };
        QVERIFY(choose(mainWindow(), mainWindow::instructionsItem));
        QCOMPARE(run.desktop->beeps, 1);
        QVERIFY(textAtBeep.startsWith(QString::fromUtf8("スタートを押し")));

        // Kept to compare addresses: choosing the item again must give the same window object, not
        // a new one that looks alike.
        QWidget* first = instructionsWindow().window();
        QVERIFY(choose(mainWindow(), mainWindow::instructionsItem));
        QCOMPARE(instructionsWindow().window(), first);
        QCOMPARE(run.desktop->beeps, 1);
        const auto topLevels = QApplication::topLevelWidgets();
        // The pointer check alone would miss a stray second window that the form no longer refers
        // to, so the top-level windows of that name are counted too.
        QCOMPARE(std::count_if(topLevels.begin(), topLevels.end(),
                               [](const QWidget* w) {
                                   return w->objectName() == instructionsWindow::window;
                               }),
                 1);
    }

    void closingUnloads_data()
    {
        QTest::addColumn<bool>("byCloseBox");
        QTest::newRow("Close button") << false;
        QTest::newRow("close box") << true;
    }

    // Close and the close box unload the window; the next use loads it again
    // and beeps again.
    void closingUnloads()
    {
        QFETCH(bool, byCloseBox);
        for (int visit = 1; visit <= 3; ++visit) {
            QVERIFY(choose(mainWindow(), mainWindow::instructionsItem));
            QVERIFY(instructionsWindow().isLoaded());
            // The beeps add up over the visits to 1, 2 and 3. A window that was merely hidden and
            // shown again would leave the count at 1 on the second visit.
            QCOMPARE(run.desktop->beeps, visit);
            if (byCloseBox) {
                instructionsWindow().window()->close();
            } else {
                QVERIFY(click(instructionsWindow(), instructionsWindow::close));
            }
            QVERIFY(!instructionsWindow().isLoaded());
        }
        // The main window stays loaded throughout, so closing the instructions, even three times,
        // must not end the program.
        QCOMPARE(run.desktop->quits, 0);
    }

    // The instructions do not block the game.
    void gameStaysPlayableWhileOpen()
    {
        QVERIFY(choose(mainWindow(), mainWindow::instructionsItem));
        QVERIFY(QTest::qWaitForWindowExposed(instructionsWindow().window()));
        // Would fail if the instructions disabled the main window, as the training window does.
        QVERIFY(mainWindow().window()->isEnabled());
        QVERIFY(click(mainWindow(), mainWindow::start));
        // The clock ticks every 100 ms, so 30 ticks make 3.0 s, a time that Stop answers with a
        // notice. That notice is the one counted below; a time such as 2.5 s brings none.
        QVERIFY(test::tick(mainWindow(), 30));
        QVERIFY(click(mainWindow(), mainWindow::stop));
        QCOMPARE(run.desktop->notices.size(), 1U);
        QVERIFY(instructionsWindow().isLoaded());
    }

    // Blue text in the rounded face, fitting its label; Close centred on the
    // bottom edge, with the focus.
    void layout()
    {
        QVERIFY(choose(mainWindow(), mainWindow::instructionsItem));
        QWidget* window = instructionsWindow().window();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCOMPARE(window->windowTitle(), QString::fromUtf8("操作方法"));
        QCOMPARE(window->size(), QSize(369, 201));
        // Equal limits are what keeps the player from resizing the window.
        QCOMPARE(window->minimumSize(), window->maximumSize());
        QVERIFY(window->windowFlags().testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!window->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!window->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));

        auto* instructions =
            control<QLabel>(instructionsWindow(), instructionsWindow::instructions);
        QCOMPARE(instructions->geometry(), QRect(0, 0, 361, 169));
        // QFontInfo gives the family actually in use. The font's own family() would only repeat
        // the one asked for, even if another had been substituted.
        QCOMPARE(QFontInfo(instructions->font()).family(), QString("MotoyaLMaru"));
        QCOMPARE(instructions->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        // The height the text needs at the label's width of 361 must not exceed its 169 pixels, or
        // the last lines would be cut off.
        QVERIFY2(instructions->heightForWidth(instructions->width()) <= instructions->height(),
                 "the instructions do not fit their label");

        auto* close = control<QPushButton>(instructionsWindow(), instructionsWindow::close);
        QCOMPARE(close->text(), QString::fromUtf8("閉じる"));
        QCOMPARE(close->geometry(), QRect(144, 176, 81, 25));
        // In whole pixels: the button covers x 144 to 224, its centre is 184, and 184 * 2 + 1 =
        // 369, the window's width.
        QCOMPARE(close->geometry().center().x() * 2 + 1, window->width());
        // QRect::bottom() is the last row inside the rectangle, 176 + 25 - 1 = 200, so one more
        // gives the window height of 201.
        QCOMPARE(close->geometry().bottom() + 1, window->height());
        QCOMPARE(window->focusWidget(), close);
    }

    // The About message: three lines, the second indented with five spaces, three
    // ideographic spaces and four spaces; the information icon.
    void aboutMessageIsExact()
    {
        QVERIFY(choose(mainWindow(), mainWindow::aboutItem));
        QCOMPARE(run.desktop->notices.size(), 1U);
        const test::FakeDesktop::Shown& about = run.desktop->notices[0];
        QCOMPARE(about.title, QString::fromUtf8("バージョン情報"));
        QCOMPARE(about.style, NoticeStyle::Information);
        const QStringList lines = about.prompt.split(u'\n');
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[0], QString::fromUtf8("Kadrelo-ぴったし3秒当てましょう-"));
        // Twelve characters of indent in all, 5 + 3 + 4. The two kinds of space differ in width,
        // so swapping them would move the text although the count stayed the same.
        QCOMPARE(lines[1],
                 QString(5, u' ') + repeated(ideographicSpace, 3) + QString(4, u' ') + "ver1.01");
        QVERIFY(lines[2].startsWith(repeated(ideographicSpace, 5)));
        // Has to pass before the character at index 5 is read below. That character must not be a
        // space, which fixes the indent at exactly five.
        QVERIFY(!lines[2].mid(5).isEmpty());
        QVERIFY(!lines[2][5].isSpace());
    }

    // Closing the main window while the instructions are open leaves the program
    // running until they are closed too.
    void programEndsWithItsLastWindow()
    {
        QVERIFY(choose(mainWindow(), mainWindow::instructionsItem));
        mainWindow().window()->close();
        QVERIFY(!mainWindow().isLoaded());
        // The instructions are still loaded here. The count may rise only when they close too,
        // with no main window left to do it.
        QCOMPARE(run.desktop->quits, 0);
        instructionsWindow().window()->close();
        QCOMPARE(run.desktop->quits, 1);
    }

    // Exit closes the instructions too, at once.
    void exitClosesEveryWindow()
    {
        QVERIFY(choose(mainWindow(), mainWindow::instructionsItem));
        QVERIFY(choose(mainWindow(), mainWindow::exitItem));
        QVERIFY(!mainWindow().isLoaded());
        QVERIFY(!instructionsWindow().isLoaded());
        // Two windows close, but the program is told to quit once, not once for each window.
        QCOMPARE(run.desktop->quits, 1);
    }

private:
    // The method shares its name with the namespace alias. That works because only namespaces and
    // types are considered before "::", so mainWindow() is the form and mainWindow::exitItem is a
    // name. The form can still be asked isLoaded() after its window has closed.
    [[nodiscard]] const ui::MainWindow& mainWindow() const { return run.program->mainWindow(); }
    [[nodiscard]] const ui::InstructionsWindow& instructionsWindow() const
    {
        return run.program->instructionsWindow();
    }
};

QTEST_MAIN(TestInstructions)
#include "tst_instructionswindow.moc"
