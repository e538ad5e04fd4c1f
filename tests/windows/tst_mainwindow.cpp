// The main window: layout, button states, the game, and the menu commands that
// differ from their buttons.
#include "tests/support/programtest.h"

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include <memory>

using namespace kadrelo;
namespace mainWindow = kadrelo::names::mainWindow;
using kadrelo::test::caption;
using kadrelo::test::choose;
using kadrelo::test::click;
using kadrelo::test::control;
using kadrelo::test::enabledStates;
using kadrelo::test::interval;
using kadrelo::test::listItems;
using kadrelo::test::menuItem;
using kadrelo::test::play;
using kadrelo::test::Step;
using kadrelo::test::Steps;
using kadrelo::test::textBoxText;
using kadrelo::test::tick;
using kadrelo::test::ticks;

namespace {

// This order is the key to the state strings in this file: letter n is T or F for button n.
// "TFFTT" reads as Start on, Stop and Again off, Clear list and Training on, so reordering the
// names changes what every such string means.
const QStringList allButtons{mainWindow::start, mainWindow::stop, mainWindow::again,
                             mainWindow::clearList, mainWindow::training};

// The rows of stopJudgesTheTime expect this prompt for exactly 30 ticks and the near miss for 29
// or 31. Any other count they try raises no notice at all.
const QString congratulation = QString::fromUtf8("いいですねー！！");
const QString nearMiss = QString::fromUtf8("あーおしい・・・");

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data fills the table for the
// slot of the same name, which then runs once per row. The tests drive the window through play,
// click and menuItem, then read the widgets and the desktop's records. Those records are compared
// with totals such as one notice or one quit, so every test and row depends on starting with a
// freshly loaded program.
class TestMain : public test::ProgramTest
{
    Q_OBJECT

private Q_SLOTS:
    // The Load event readies the game; the list has the focus.
    void loadReadiesStartWithListFocused()
    {
        // Nothing has been played yet, so this is the state left by loading alone. The first click
        // on Start is possible only because of it.
        QCOMPARE(enabledStates(form(), allButtons), QString("TFFTT"));
        QCOMPARE(QApplication::focusWidget(), control<QWidget>(form(), mainWindow::results));
        QCOMPARE(caption(form(), mainWindow::timeLabel), QString());
        // An interval of 0 stands for a stopped timer; the rows of buttonStates expect 100 or 98
        // while it runs.
        QCOMPARE(interval(form()), 0);
    }

    // The rows come in contrasting pairs, button against menu item, because the two do not change
    // the same things. Training is the main difference: the Start button turns it off and the
    // Again button turns it on, while the menu items leave it as it was.
    void buttonStates_data()
    {
        QTest::addColumn<Steps>("steps");
        QTest::addColumn<QString>("enabled"); // Start, Stop, Again, Clear list, Training
        QTest::addColumn<int>("interval");

        // With a name alone, click builds a step to be played later, so one value can serve many
        // rows. With the form as first argument, as in the timer test, it acts at once and returns
        // whether it worked.
        const Step start = click(mainWindow::start);
        const Step stop = click(mainWindow::stop);
        const Step again = click(mainWindow::again);
        const Step startItem = menuItem(mainWindow::startItem);
        const Step stopItem = menuItem(mainWindow::stopItem);
        const Step againItem = menuItem(mainWindow::againItem);
        // clang-format off
        QTest::newRow("Start")                                     << Steps{start}                                                          << "FTFTF" << 100;
        // Stop does not give Training back: it stays off from the Start button until the Again
        // button.
        QTest::newRow("Start, Stop")                               << Steps{start, ticks(4), stop}                                          << "FFTTF" << 0;
        QTest::newRow("Start, Stop, Again")                        << Steps{start, stop, again}                                             << "TFFTT" << 0;
        // The result equals the loaded state. The steps must still count as played, since
        // buttonStates requires play to return true even when a button is disabled.
        QTest::newRow("disabled Stop and Again do nothing")        << Steps{stop, again}                                                    << "TFFTT" << 0;
        // Again is still disabled here because Stop has not been pressed, so neither the second
        // Start nor Again leaves a trace.
        QTest::newRow("disabled Start does nothing while running") << Steps{start, start, again}                                            << "FTFTF" << 100;
        QTest::newRow("menu Start keeps Training")                 << Steps{startItem}                                                      << "FTFTT" << 98;
        // The menu item is not blocked by the disabled Start button, and it replaces the running
        // interval of 100 with its own 98. Training is off from the button, and the item does not
        // restore it.
        QTest::newRow("menu Start while running")                  << Steps{start, startItem}                                               << "FTFTF" << 98;
        QTest::newRow("menu Stop keeps Training")                  << Steps{startItem, stopItem}                                            << "FFTTT" << 0;
        // The item works although the Stop button is disabled at this point, and it moves the
        // buttons to the stopped state without any game having run.
        QTest::newRow("menu Stop before any Start")                << Steps{stopItem}                                                       << "FFTTT" << 0;
        // Compare the row that ends with the Again button: that one ends in "TFFTT", this one
        // keeps the last letter F.
        QTest::newRow("menu Again keeps Training off")             << Steps{start, stop, againItem}                                         << "TFFTF" << 0;
        // The buttons return to the ready state while the timer goes on at 100, so an enabled
        // Start button does not prove that the stopwatch is idle.
        QTest::newRow("menu Again while running leaves the timer") << Steps{start, ticks(12), againItem}                                    << "TFFTF" << 100;
        QTest::newRow("Clear list leaves the states")              << Steps{start, click(mainWindow::clearList), menuItem(mainWindow::clearListItem)} << "FTFTF" << 100;
        // clang-format on
    }

    // The button cycle Ready, Running, Stopped, and what the menu items change.
    void buttonStates()
    {
        // QFETCH makes a local variable from the column of that name, and QTEST compares its value
        // with the named column of the current row. The names must therefore match those given to
        // addColumn exactly.
        QFETCH(Steps, steps);
        QVERIFY(play(form(), steps));
        QTEST(enabledStates(form(), allButtons), "enabled");
        QTEST(interval(form()), "interval");
    }

    // Each of the seven times is tried with both ways of stopping, which gives fourteen rows. The
    // two ways must agree on everything the columns hold.
    void stopJudgesTheTime_data()
    {
        QTest::addColumn<Step>("stopping"); // by the button or the menu item
        QTest::addColumn<int>("ticks");
        QTest::addColumn<QString>("prompt"); // empty: no notice, and no title or icon either
        QTest::addColumn<QString>("title");
        QTest::addColumn<NoticeStyle>("icon");
        QTest::addColumn<QString>("shown");

        const QString well = QString::fromUtf8("おめでとうございます");
        const QString pity = QString::fromUtf8("ざんねんでした");
        // An empty prompt is what makes the test take its no-notice branch, so a row that expects
        // a notice can't use this value as its prompt.
        const QString none;
        const struct
        {
            const char* way;
            Step stop;
        } stops[] = {{"button", click(mainWindow::stop)},
                     {"menu item", menuItem(mainWindow::stopItem)}};
        for (const auto& [way, stop] : stops) {
            // The lambda adds the row and streams the first column, and the caller goes on with
            // the other five in addColumn order. It must return a reference, because those values
            // belong to the row just made. A tag comes out as "button, 30 ticks".
            const auto row = [way, stop](const char* name) -> QTestData& {
                return QTest::addRow("%s, %s", way, name) << stop;
            };
            // clang-format off
            row("28 ticks")                   << 28  << none           << none << NoticeStyle{}            << "0:00:02:8";
            row("29 ticks")                   << 29  << nearMiss       << pity << NoticeStyle::Critical    << "0:00:02:9";
            row("30 ticks")                   << 30  << congratulation << well << NoticeStyle::Information << "0:00:03:0";
            row("31 ticks")                   << 31  << nearMiss       << pity << NoticeStyle::Critical    << "0:00:03:1";
            row("32 ticks")                   << 32  << none           << none << NoticeStyle{}            << "0:00:03:2";
            // The label stays empty until the first tick, so stopping at once shows an empty text
            // and not a row of zeros.
            row("no tick")                    << 0   << none           << none << NoticeStyle{}            << "";
            // 630 tenths are 63.0 seconds. The text ends in "03:0" just as it does for 30 ticks,
            // yet no notice may appear, so the minute has to count in the judgement.
            row("a minute and three seconds") << 630 << none           << none << NoticeStyle{}            << "1:00:03:0";
            // clang-format on
        }
    }

    // Stop, by button or menu, judges the label's time with the notice's prompt,
    // title and icon, and only then shows the time in the text box.
    void stopJudgesTheTime()
    {
        QFETCH(Step, stopping);
        // This local hides the ticks function brought in by the using declaration, which is why
        // the step below is written as test::ticks.
        QFETCH(int, ticks);
        QFETCH(QString, prompt);
        QFETCH(QString, shown);

        QVERIFY(play(form(), {click(mainWindow::start), test::ticks(ticks)}));
        // The starting text differs from an empty string on purpose. If the handler never ran, the
        // comparison with an empty text would fail instead of passing by accident.
        QString shownTimeWhileNoticeUp = "not asked";
        // The handler looks at the text box while the notice is up. It is set after the game has
        // started and before the stopping step, the one that can raise a notice.
        run.desktop->onNotice = [&] {
            shownTimeWhileNoticeUp = textBoxText(form(), mainWindow::shownTime);
        };
        QVERIFY(play(form(), {stopping}));

        if (prompt.isEmpty()) {
            QVERIFY(run.desktop->notices.empty());
        } else {
            // QCOMPARE leaves the test function when it fails, so checking the size first keeps
            // the index below within range.
            QCOMPARE(run.desktop->notices.size(), 1U);
            QCOMPARE(run.desktop->notices[0].prompt, prompt);
            QTEST(run.desktop->notices[0].title, "title");
            QTEST(run.desktop->notices[0].style, "icon");
            // An empty text box at this moment proves the order: the notice comes first, and the
            // time is written only once it has been dealt with.
            QCOMPARE(shownTimeWhileNoticeUp, QString());
        }
        QCOMPARE(textBoxText(form(), mainWindow::shownTime), shown);
        QCOMPARE(caption(form(), mainWindow::timeLabel), shown);
    }

    // Again files each time at the top: the newest is first, and nothing is dropped.
    void againFilesNewestFirst()
    {
        QStringList expected;
        // Game n lasts n ticks, so the twelve times all differ and a swapped or lost line shows
        // up. None reaches 29 ticks, so no notice gets in the way.
        for (int game = 1; game <= 12; ++game) {
            QVERIFY(play(form(), {click(mainWindow::start), ticks(game), click(mainWindow::stop),
                                  click(mainWindow::again)}));
            // Prepending mirrors the order wanted in the list. The text comes from timeText and
            // not from literals, so this test is about order and leaves the format to the other
            // tests.
            expected.prepend(QString::fromStdString(timeText(0, game)));
        }
        QCOMPARE(listItems(form()), expected);
        // The Again button empties the text box as well as the label. The menu item differs here,
        // as the row that files the same time twice shows.
        QCOMPARE(textBoxText(form(), mainWindow::shownTime), QString());
        QCOMPARE(caption(form(), mainWindow::timeLabel), QString());
    }

    // A list of one empty string means that an empty line was filed, while an empty list means
    // that nothing was. In the first row the count is held over a Stop: 15 ticks and 1 more make
    // 16 tenths, "0:00:01:6".
    void menuVariants_data()
    {
        QTest::addColumn<Steps>("steps");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QStringList>("list");

        const Step start = click(mainWindow::start);
        const Step stop = click(mainWindow::stop);
        const Step startItem = menuItem(mainWindow::startItem);
        const Step againItem = menuItem(mainWindow::againItem);
        // clang-format off
        QTest::newRow("menu Start after Stop resumes the held count")         << Steps{start, ticks(15), stop, startItem, ticks(1)}         << "0:00:01:6" << QStringList{};
        QTest::newRow("menu Start while running keeps counting")              << Steps{start, ticks(5), startItem, ticks(1)}                << "0:00:00:6" << QStringList{};
        // What gets filed is the text box, not the label. The label had reached 12 tenths, but
        // without a Stop the text box was still empty, so an empty line goes in. The count
        // restarts while the timer runs on, and one tick gives "0:00:00:1".
        QTest::newRow("menu Again while running starts again from one tenth") << Steps{start, ticks(12), againItem, ticks(1)}               << "0:00:00:1" << QStringList{""};
        QTest::newRow("menu Again before any Stop files an empty line")       << Steps{againItem}                                           << ""          << QStringList{""};
        // The first Again empties the label but leaves "0:00:02:9" in the text box, so the second
        // one finds it there and files it again.
        QTest::newRow("menu Again twice files the same time twice")           << Steps{start, ticks(29), stop, againItem, againItem}        << ""          << QStringList{"0:00:02:9", "0:00:02:9"};
        // Stopping copies the empty label to the text box and enables the Again button, which then
        // files that empty text.
        QTest::newRow("menu Stop before any Start files an empty line")       << Steps{menuItem(mainWindow::stopItem), click(mainWindow::again)} << ""     << QStringList{""};
        // clang-format on
    }

    // The menu commands run their own sequences, whatever the buttons show.
    void menuVariants()
    {
        QFETCH(Steps, steps);
        QVERIFY(play(form(), steps));
        QTEST(caption(form(), mainWindow::timeLabel), "label");
        QTEST(listItems(form()), "list");
    }

    // Stop chosen again from the menu judges the same time again.
    void menuStopAgainJudgesTheSameTimeAgain()
    {
        // The count is held at 30 after the button, so the menu item finds the same label and
        // raises a second notice with the same prompt.
        QVERIFY(play(form(), {click(mainWindow::start), ticks(30), click(mainWindow::stop),
                              menuItem(mainWindow::stopItem)}));
        QCOMPARE(run.desktop->notices.size(), 2U);
        QCOMPARE(run.desktop->notices[1].prompt, congratulation);
        QCOMPARE(textBoxText(form(), mainWindow::shownTime), QString("0:00:03:0"));
    }

    // Clear list, by button or menu, empties the text box and the list and nothing else.
    void clearListLeavesButtonsAndStopwatch_data()
    {
        QTest::addColumn<Step>("clearing");
        QTest::newRow("button") << click(mainWindow::clearList);
        QTest::newRow("menu item") << menuItem(mainWindow::clearListItem);
    }

    void clearListLeavesButtonsAndStopwatch()
    {
        QFETCH(Step, clearing);
        // The first game puts a line in the list and the second leaves its time in the text box,
        // so both have something to lose when the clearing step comes.
        QVERIFY(play(form(), {click(mainWindow::start), ticks(7), click(mainWindow::stop),
                              click(mainWindow::again), click(mainWindow::start), ticks(3),
                              click(mainWindow::stop)}));
        QVERIFY(play(form(), {clearing}));
        QCOMPARE(listItems(form()), QStringList{});
        QCOMPARE(textBoxText(form(), mainWindow::shownTime), QString());
        QCOMPARE(enabledStates(form(), allButtons), QString("FFTTF"));
        // The Start button is disabled after a Stop, so the menu item is used to go on. Three held
        // ticks and one more give "0:00:00:4", which shows that clearing did not touch the count.
        QVERIFY(play(form(), {menuItem(mainWindow::startItem), ticks(1)}));
        QCOMPARE(caption(form(), mainWindow::timeLabel), QString("0:00:00:4"));
    }

    // The time label lies below the fixed client area at every moment of a game.
    void timeLabelIsNeverInView()
    {
        auto* window = qobject_cast<QMainWindow*>(form().window());
        QWidget* client = window->centralWidget();
        auto* timeLabel = control<QLabel>(form(), mainWindow::timeLabel);
        // The layout table puts the label's top at 208, and the client area is 178 high, so the
        // label begins 30 pixels below the edge.
        QCOMPARE(client->size(), QSize(340, 178));
        // Equal minimum and maximum sizes stop the user from dragging the window larger, and the
        // missing maximise button closes the other way of bringing the label into view.
        QCOMPARE(window->minimumSize(), window->maximumSize());
        QVERIFY(!window->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        // The three passes carry one game on, running, then stopped, then ready again. Their order
        // matters, since each button is enabled only by the pass before it.
        for (const Steps& steps :
             {Steps{click(mainWindow::start), ticks(30)}, Steps{click(mainWindow::stop)},
              Steps{click(mainWindow::again)}}) {
            QVERIFY(play(form(), steps));
            // With the client area as parent, the label's geometry and the client's rect share the
            // same coordinates, so the intersection test means something.
            QCOMPARE(timeLabel->parentWidget(), client);
            QVERIFY(!client->rect().intersects(timeLabel->geometry()));
            QVERIFY(timeLabel->visibleRegion().isEmpty());
        }
    }

    // Each row's tag is the name of the control it describes. The test passes only the form to
    // controlMatchesLayout, so the tag and the columns have to reach that helper through the
    // current row.
    void layout_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("face");

        const QString gothic = "IPAPGothic";
        const QString rounded = "MotoyaLMaru";
        // clang-format off
        QTest::newRow(mainWindow::start)              << "スタート"               << QRect(24, 8, 105, 25)    << gothic;
        QTest::newRow(mainWindow::stop)               << "ストップ"               << QRect(24, 48, 105, 25)   << gothic;
        QTest::newRow(mainWindow::again)              << "もう一度"               << QRect(24, 88, 105, 25)   << gothic;
        QTest::newRow(mainWindow::training)           << "トレーニング"           << QRect(24, 128, 105, 25)  << gothic;
        QTest::newRow(mainWindow::clearList)          << "リストクリア"           << QRect(192, 128, 97, 25)  << gothic;
        QTest::newRow(mainWindow::currentTimeCaption) << "ただいまのタイム"       << QRect(160, 16, 105, 17)  << gothic;
        QTest::newRow(mainWindow::shownTime)          << ""                       << QRect(152, 32, 137, 33)  << gothic;
        QTest::newRow(mainWindow::timesSoFarCaption)  << "今回の今までのタイム"   << QRect(160, 72, 121, 17)  << gothic;
        QTest::newRow(mainWindow::results)            << ""                       << QRect(152, 88, 137, 40)  << gothic;
        // Both this control and the next lie below the 178 pixels of the client area. This is also
        // the only row that expects the rounded face.
        QTest::newRow(mainWindow::timeLabel)          << ""                       << QRect(152, 208, 121, 25) << rounded;
        QTest::newRow(mainWindow::doNotMaximise)      << "最大化しないでください" << QRect(136, 240, 121, 17) << gothic;
        // clang-format on
    }

    // Every control, named by the row, where the layout puts it, with its
    // caption, in an installed Japanese face.
    void layout() { QVERIFY(test::controlMatchesLayout(form())); }

    // The caption, the two menus and their items in order, with no shortcut or
    // access key anywhere.
    void menuBarMatchesTheLayout()
    {
        QCOMPARE(form().window()->windowTitle(), QString("Kadrelo-ぴったし3秒当てましょう-"));
        QMenuBar* bar = qobject_cast<QMainWindow*>(form().window())->menuBar();
        // Each entry is flattened to "name=text", with "-" as the text of a separator, so a single
        // comparison covers names, captions and order across both menus.
        QStringList seen;
        for (QAction* top : bar->actions()) {
            seen << top->menu()->objectName() + "=" + top->text();
            for (QAction* item : top->menu()->actions()) {
                seen << item->objectName() + "=" + (item->isSeparator() ? "-" : item->text());
                QVERIFY(item->shortcut().isEmpty());
                // Qt reads an ampersand in an action's text as the mark of an access key, so its
                // absence means that there is none.
                QVERIFY(!item->text().contains(u'&'));
                QVERIFY(!item->isCheckable());
            }
        }
        const auto entry = [](const char* name, const char* text) {
            return QString::fromLatin1(name) + "=" + QString::fromUtf8(text);
        };
        // clang-format off
        const QStringList expected{
            entry(mainWindow::menu,             "メニュー"),
            entry(mainWindow::startItem,        "スタート"),
            entry(mainWindow::stopItem,         "ストップ"),
            entry(mainWindow::againItem,        "もう一度"),
            entry(mainWindow::clearListItem,    "リストクリア"),
            entry(mainWindow::menuSeparator,    "-"),
            entry(mainWindow::trainingItem,     "トレーニング"),
            entry(mainWindow::exitItem,         "終了"),
            entry(mainWindow::helpMenu,         "ヘルプ"),
            entry(mainWindow::instructionsItem, "操作方法"),
            entry(mainWindow::helpSeparator,    "-"),
            entry(mainWindow::aboutItem,        "バージョン情報"),
        };
        // clang-format on
        QCOMPARE(seen, expected);
    }

    // Tab runs the list, Again, Start, Stop, the text box, Clear list, Training; disabled
    // buttons are passed over.
    void tabOrderFollowsTheLayout()
    {
        const QStringList focusable{
            mainWindow::results,   mainWindow::again,     mainWindow::start,   mainWindow::stop,
            mainWindow::shownTime, mainWindow::clearList, mainWindow::training};
        QWidget* first = control<QWidget>(form(), mainWindow::results);
        QStringList order{first->objectName()};
        // The focus chain is a ring that also holds widgets Tab never stops at, such as labels, so
        // the walk keeps just the names listed above. It ends on coming back to the list, which
        // was entered by hand before the loop.
        for (QWidget* w = first->nextInFocusChain(); w != first; w = w->nextInFocusChain()) {
            if (focusable.contains(w->objectName())) {
                order << w->objectName();
            }
        }
        QCOMPARE(order, focusable);

        QCOMPARE(QApplication::focusWidget(), first);
        QStringList reached;
        // Four presses cover the rest of the ring: of the seven controls, focus is already on the
        // list, and Again and Stop are disabled after loading. The key goes to whichever widget
        // has the focus, since it moves with every press.
        for (int i = 0; i < 4; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            reached << QApplication::focusWidget()->objectName();
        }
        // The parentheses keep the commas of the braced list from being taken as separators
        // between macro arguments.
        QCOMPARE(reached, (QStringList{mainWindow::start, mainWindow::shownTime,
                                       mainWindow::clearList, mainWindow::training}));
    }

    // All three windows show the program icon, handed to the desktop at its 32
    // pixels only, and crisp when drawn at four times that.
    void everyWindowShowsTheProgramIcon()
    {
        // The other two windows are opened first, so that all three are there when the loop asks
        // for their icons.
        QVERIFY(choose(form(), mainWindow::instructionsItem));
        QVERIFY(click(form(), mainWindow::training));
        // The casts give the three different window types one common pointer type, which the
        // braced list needs.
        for (const ui::Form* window :
             {static_cast<const ui::Form*>(&run.program->mainWindow()),
              static_cast<const ui::Form*>(&run.program->instructionsWindow()),
              static_cast<const ui::Form*>(&run.program->trainingWindow())}) {
            const QIcon icon = window->window()->windowIcon();
            QCOMPARE(icon.availableSizes(), QList<QSize>{QSize(32, 32)});
            const QImage art = icon.pixmap(QSize(32, 32)).toImage();
            const QImage large = icon.pixmap(QSize(128, 128)).toImage();
            // A QIcon made from a plain pixmap does not scale it up when asked for a larger size,
            // so getting the full 128 pixels is a real condition and also keeps the pixel loop
            // within the image.
            QCOMPARE(large.size(), QSize(128, 128));
            QCOMPARE(large.pixelColor(0, 0), QColor(0, 255, 0)); // the green ground
            // Every pixel of the art a block of four by four, none blended.
            for (int y = 0; y < 128; ++y) {
                for (int x = 0; x < 128; ++x) {
                    // Integer division maps each block to its source pixel: (5, 9) in the large
                    // image must equal (1, 2) in the art. Smooth scaling would mix neighbours and
                    // fail at the edges of colours.
                    QCOMPARE(large.pixel(x, y), art.pixel(x / 4, y / 4));
                }
            }
        }
    }

    // Exit closes every window at once and quits.
    void exitEndsTheProgram()
    {
        // Exit is chosen with the timer running, so the test also covers leaving in the middle of
        // a game.
        QVERIFY(play(form(), {click(mainWindow::start), ticks(3), menuItem(mainWindow::exitItem)}));
        QVERIFY(!form().isLoaded());
        QCOMPARE(run.desktop->quits, 1);
    }

    // The close box unloads the window; with no other window the program ends.
    void closingTheOnlyWindowEndsTheProgram()
    {
        form().window()->close();
        QVERIFY(!form().isLoaded());
        // Exactly one quit is expected: closing the last window must ask for it, and must not ask
        // twice.
        QCOMPARE(run.desktop->quits, 1);
    }

    // The real timer ticks on its own, and Stop holds the count where it was.
    void realTimerCountsAndStopHoldsTheCount()
    {
        QVERIFY(click(form(), mainWindow::start));
        (void)QTest::qWaitFor(
            [&] { return caption(form(), mainWindow::timeLabel) == QString("0:00:00:3"); });
        // The result of the wait is ignored because this comparison repeats the condition and, on
        // failure, prints the text that the label really had.
        QCOMPARE(caption(form(), mainWindow::timeLabel), QString("0:00:00:3"));
        QVERIFY(click(form(), mainWindow::stop));
        // The held text is read after Stop instead of being taken as three tenths, since the real
        // timer may tick once more before the click arrives.
        const QString held = caption(form(), mainWindow::timeLabel);
        // A fixed wait is what this checks: over more than two tenths that the
        // timer would have counted, the held count does not move.
        QTest::qWait(250);
        QCOMPARE(caption(form(), mainWindow::timeLabel), held);
        QCOMPARE(textBoxText(form(), mainWindow::shownTime), held);
    }

private:
    // The window is looked up through run.program at each call, so the tests keep no reference of
    // their own from one program to the next.
    [[nodiscard]] const ui::MainWindow& form() const { return run.program->mainWindow(); }
};

QTEST_MAIN(TestMain)
#include "tst_mainwindow.moc"
