// The main window's results list as the player and a screen reader meet it:
// newest first, every row as tall as its own text needs, a row taken by a click
// anywhere across it, the scroll bar once the rows overflow, and every entry an
// item that a screen reader can name; and the list's own store, which keeps
// every entry's text wherever one is filed or removed.
#include "tests/support/programtest.h"
#include "ui/resultslist.h"

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QFontMetrics>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QStyleOptionViewItem>

#include <cstdint>

using namespace kadrelo;
namespace mainWindow = kadrelo::names::mainWindow;
using kadrelo::test::click;
using kadrelo::test::control;
using kadrelo::test::listItems;
using kadrelo::test::menuItem;
using kadrelo::test::play;
using kadrelo::test::Steps;
using kadrelo::test::ticks;

namespace {

// The time a game of the given ticks files.
QString filed(int ticks)
{
    return QString::fromStdString(timeText(0, ticks));
}

// A change made to the list's store: a text filed at a row, the entry at a
// row removed, or every entry cleared.
struct Change
{
    enum class Kind : std::uint8_t { File, Remove, Clear };
    Kind kind = Kind::Clear;
    int row = 0;
    QString text;
};

Change fileAt(int row, const QString& text)
{
    return {Change::Kind::File, row, text};
}

Change removeAt(int row)
{
    return {Change::Kind::Remove, row, {}};
}

Change clearAll()
{
    return {Change::Kind::Clear, 0, {}};
}

using Changes = QList<Change>;

} // namespace

Q_DECLARE_METATYPE(Change)

class TestResultsList : public test::ProgramTest
{
    Q_OBJECT

private Q_SLOTS:
    void rowsStackNewestFirst_data() { fillings(); }

    // Each row lies just below the newer one, as tall as the delegate makes
    // its own text, and at least one line of the list's font: an empty entry
    // is as tall as a time, wherever it is in the list.
    void rowsStackNewestFirst()
    {
        QVERIFY(fill());
        QListView* list = results();
        settle();
        QTEST(listItems(form()), "entries");

        const int lineHeight = QFontMetrics(list->font()).height();
        QStyleOptionViewItem option;
        option.initFrom(list);
        option.font = list->font();
        for (int row = 0; row < rows(list); ++row) {
            const QModelIndex index = list->model()->index(row, 0);
            const QRect rect = list->visualRect(index);
            const QSize hint = list->itemDelegate()->sizeHint(option, index);
            QVERIFY2(rect.height() == hint.height() && rect.height() >= lineHeight,
                     qPrintable(QString("row %1: %2 px high, its text %3 px, a line %4 px")
                                    .arg(row)
                                    .arg(rect.height())
                                    .arg(hint.height())
                                    .arg(lineHeight)));
            if (row > 0) {
                const QRect newer = list->visualRect(list->model()->index(row - 1, 0));
                QCOMPARE(rect.top(), newer.bottom() + 1);
            }
        }
    }

    void clickTakesTheRowAcrossItsWidth_data() { fillings(); }

    // A click at either end of a row in view selects that entry alone, and
    // End brings the oldest entry into view and selects it.
    void clickTakesTheRowAcrossItsWidth()
    {
        QVERIFY(fill());
        QListView* list = results();
        settle();
        const QStringList entries = listItems(form());
        QWidget* viewport = list->viewport();
        for (int row = 0; row < rows(list); ++row) {
            const QRect rect = list->visualRect(list->model()->index(row, 0));
            if (!viewport->rect().contains(rect)) {
                continue;
            }
            for (const int x : {2, viewport->width() - 2}) {
                QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(x, rect.center().y()));
                const QModelIndexList selected = list->selectionModel()->selectedIndexes();
                QCOMPARE(selected.size(), 1);
                QCOMPARE(list->currentIndex().row(), row);
                QCOMPARE(selected.constFirst().data().toString(), entries.at(row));
            }
        }
        QTest::keyClick(list, Qt::Key_End);
        settle();
        QCOMPARE(list->currentIndex().row(), rows(list) - 1);
        QVERIFY(viewport->rect().contains(list->visualRect(list->currentIndex())));
        QCOMPARE(list->selectionModel()->selectedIndexes().size(), 1);
    }

    void scrollBarOnceTheRowsOverflow_data()
    {
        QTest::addColumn<int>("games");
        QTest::addColumn<bool>("scrollBar");

        QTest::newRow("no entry") << 0 << false;
        QTest::newRow("one entry") << 1 << false;
        QTest::newRow("five entries") << 5 << true;
        QTest::newRow("forty entries") << 40 << true;
    }

    // The vertical scroll bar comes once the rows are taller than the list and
    // reaches the oldest entry; never a horizontal one; Clear list takes the
    // scroll bar away too.
    void scrollBarOnceTheRowsOverflow()
    {
        QFETCH(int, games);
        QFETCH(bool, scrollBar);
        QVERIFY(playGames(games));
        QListView* list = results();
        settle();
        QCOMPARE(list->verticalScrollBar()->isVisible(), scrollBar);
        QVERIFY(!list->horizontalScrollBar()->isVisible());
        if (scrollBar) {
            // Scrolled down all the way, the oldest entry is in view.
            list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
            settle();
            const QRect oldest = list->visualRect(list->model()->index(games - 1, 0));
            QVERIFY(list->viewport()->rect().contains(oldest));
        }
        QVERIFY(play(form(), {click(mainWindow::clearList)}));
        settle();
        QCOMPARE(rows(list), 0);
        QVERIFY(!list->verticalScrollBar()->isVisible());
    }

    void endShowsTheOldestInTheBottomRow_data() { lengths(); }

    // As a list box scrolls: End leaves the oldest entry in the bottom row,
    // its bottom edge on the list's, with no blank row below it; Home brings
    // the newest back to the top row.
    void endShowsTheOldestInTheBottomRow()
    {
        QFETCH(int, games);
        QVERIFY(playGames(games));
        QListView* list = results();
        settle();
        list->setFocus();
        QTest::keyClick(list, Qt::Key_End);
        settle();
        const QRect viewport = list->viewport()->rect();
        const QRect oldest = list->visualRect(list->model()->index(games - 1, 0));
        QVERIFY2(viewport.contains(oldest) && oldest.bottom() == viewport.bottom(),
                 qPrintable(QStringLiteral("the oldest entry from %1 to %2, the list from %3 to %4")
                                .arg(oldest.top())
                                .arg(oldest.bottom())
                                .arg(viewport.top())
                                .arg(viewport.bottom())));
        QTest::keyClick(list, Qt::Key_Home);
        settle();
        QCOMPARE(list->visualRect(list->model()->index(0, 0)).top(), viewport.top());
    }

    void newestFiledIntoView_data() { lengths(); }

    // A time filed while the list is scrolled down to the oldest entry is
    // scrolled into view at the top.
    void newestFiledIntoView()
    {
        QFETCH(int, games);
        QVERIFY(playGames(games));
        QListView* list = results();
        settle();
        list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
        settle();
        QVERIFY(!list->viewport()->rect().contains(list->visualRect(list->model()->index(0, 0))));
        QVERIFY(play(form(), {click(mainWindow::start), ticks(30), click(mainWindow::stop),
                              click(mainWindow::again)}));
        settle();
        const QRect newest = list->visualRect(list->model()->index(0, 0));
        QVERIFY(list->viewport()->rect().contains(newest));
        QCOMPARE(list->model()->index(0, 0).data().toString(), filed(30));
    }

    void handleDrags_data()
    {
        QTest::addColumn<int>("games");
        // Three entries overflow the list by a pixel: there is nothing to drag.
        QTest::newRow("five entries") << 5;
        QTest::newRow("forty entries") << 40;
        QTest::newRow("four hundred entries") << 400;
    }

    // The scroll bar's handle has room to move between the arrows: dragged
    // halfway down it scrolls the list part of the way, dragged to the
    // bottom it shows the oldest entry, and back to the top the newest.
    void handleDrags()
    {
        QFETCH(int, games);
        QVERIFY(playGames(games));
        QListView* list = results();
        settle();
        QScrollBar* bar = list->verticalScrollBar();
        QVERIFY(bar->isVisible());
        QStyleOptionSlider option;
        option.initFrom(bar);
        option.orientation = bar->orientation();
        option.minimum = bar->minimum();
        option.maximum = bar->maximum();
        option.sliderPosition = bar->sliderPosition();
        option.sliderValue = bar->value();
        option.singleStep = bar->singleStep();
        option.pageStep = bar->pageStep();
        const QRect handle = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option,
                                                          QStyle::SC_ScrollBarSlider, bar);
        const QRect groove = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option,
                                                          QStyle::SC_ScrollBarGroove, bar);
        const int room = groove.height() - handle.height();
        QVERIFY2(room >= 4, qPrintable(QStringLiteral("the handle %1 px long in a groove of %2 px")
                                           .arg(handle.height())
                                           .arg(groove.height())));
        const QPoint grip = handle.center();
        QTest::mousePress(bar, Qt::LeftButton, {}, grip);
        QTest::mouseMove(bar, grip + QPoint(0, room / 2));
        QTest::mouseMove(bar, grip + QPoint(0, room / 2 + 1));
        settle();
        QVERIFY2(bar->value() > 0 && bar->value() < bar->maximum(),
                 qPrintable(QStringLiteral("at %1 of %2").arg(bar->value()).arg(bar->maximum())));
        QTest::mouseMove(bar, grip + QPoint(0, room + 10));
        settle();
        QCOMPARE(bar->value(), bar->maximum());
        QVERIFY(list->viewport()->rect().contains(
            list->visualRect(list->model()->index(games - 1, 0))));
        QTest::mouseMove(bar, grip - QPoint(0, 10));
        QTest::mouseRelease(bar, Qt::LeftButton, {}, grip - QPoint(0, 10));
        settle();
        QCOMPARE(bar->value(), 0);
        QCOMPARE(list->visualRect(list->model()->index(0, 0)).top(), 0);
    }

    void screenReaderSeesEveryEntry_data() { fillings(); }

    // The list is a list to a screen reader, with one item per entry, named
    // by its text, newest first; after Clear list it has none.
    void screenReaderSeesEveryEntry()
    {
        QVERIFY(fill());
        settle();
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(results());
        QVERIFY(list != nullptr);
        QCOMPARE(list->role(), QAccessible::List);
        const QStringList entries = listItems(form());
        QCOMPARE(list->childCount(), entries.size());
        for (int row = 0; row < entries.size(); ++row) {
            QAccessibleInterface* item = list->child(row);
            QVERIFY(item != nullptr);
            QCOMPARE(item->role(), QAccessible::ListItem);
            QCOMPARE(item->text(QAccessible::Name), entries.at(row));
        }
        QVERIFY(play(form(), {click(mainWindow::clearList)}));
        settle();
        QCOMPARE(list->childCount(), 0);
    }

    void entriesKeepTheirTexts_data()
    {
        QTest::addColumn<Changes>("changes");
        QTest::addColumn<QStringList>("rows"); // what the list shows, top first

        // clang-format off
        QTest::newRow("filed at the top")                               << Changes{fileAt(0, "0:00:01:2"), fileAt(0, ""), fileAt(0, "時間"), fileAt(0, "0:00:10:0")}                   << QStringList{"0:00:10:0", "時間", "", "0:00:01:2"};
        QTest::newRow("filed between and at the bottom")                << Changes{fileAt(0, "a"), fileAt(0, "ccc"), fileAt(1, "bb"), fileAt(3, "dddd"), fileAt(2, "")}               << QStringList{"ccc", "bb", "", "a", "dddd"};
        QTest::newRow("filed beyond either end, at that end")           << Changes{fileAt(0, "b"), fileAt(9, "c"), fileAt(-1, "a")}                                                   << QStringList{"a", "b", "c"};
        QTest::newRow("removed at the top, between and at the bottom") << Changes{fileAt(0, "a"), fileAt(0, ""), fileAt(0, "ccc"), fileAt(0, "dd"), fileAt(0, "e"), removeAt(0), removeAt(1), removeAt(2), removeAt(7), removeAt(-1)} << QStringList{"dd", ""};
        QTest::newRow("emptied, then filed again")                      << Changes{fileAt(0, "a"), fileAt(0, "b"), clearAll(), clearAll(), fileAt(0, "c"), fileAt(0, "")}             << QStringList{"", "c"};
        // clang-format on
    }

    // Wherever a text is filed or an entry removed, every other entry keeps
    // its text and order, and the list tells its view of each change as it
    // happens (the model tester fails the test otherwise).
    void entriesKeepTheirTexts()
    {
        QFETCH(Changes, changes);
        QFETCH(QStringList, rows);
        ui::ResultsList list(nullptr);
        QAbstractItemModelTester tester(list.model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        for (const Change& change : changes) {
            switch (change.kind) {
            case Change::Kind::File:
                list.insertItem(change.row, change.text);
                break;
            case Change::Kind::Remove:
                list.removeItem(change.row);
                break;
            case Change::Kind::Clear:
                list.clear();
                break;
            }
        }
        QCOMPARE(list.count(), rows.size());
        QStringList shown;
        for (int row = 0; row < list.model()->rowCount(); ++row) {
            shown << list.model()->index(row, 0).data().toString();
        }
        QCOMPARE(shown, rows);
    }

private:
    // The list filled in a few ways: times only, an empty entry oldest (and
    // so the one a list would take as the sample of all rows) or newest, few
    // rows or more than fit. An empty entry is filed by menu Again after a
    // menu Stop with nothing counted.
    static void fillings()
    {
        QTest::addColumn<Steps>("before"); // steps before the games
        QTest::addColumn<int>("games");
        QTest::addColumn<Steps>("after");
        QTest::addColumn<QStringList>("entries"); // newest first

        const Steps emptyEntry{menuItem(mainWindow::stopItem), menuItem(mainWindow::againItem)};
        const Steps none;
        QStringList nine;
        for (int game = 9; game >= 1; --game) {
            nine << filed(game * 7);
        }
        // clang-format off
        QTest::newRow("one time")             << none       << 1 << none       << QStringList{filed(7)};
        QTest::newRow("times, more than fit") << none       << 9 << none       << nine;
        QTest::newRow("empty entry oldest")   << emptyEntry << 9 << none       << nine + QStringList{QString()};
        QTest::newRow("empty entry newest")   << none       << 9 << emptyEntry << QStringList{QString()} + nine;
        QTest::newRow("empty entry only")     << emptyEntry << 0 << none       << QStringList{QString()};
        // clang-format on
    }

    // Lists longer than the list box shows: a row more, a few, and many.
    static void lengths()
    {
        QTest::addColumn<int>("games");
        QTest::newRow("three entries") << 3;
        QTest::newRow("five entries") << 5;
        QTest::newRow("forty entries") << 40;
        QTest::newRow("four hundred entries") << 400;
    }

    // The steps of the row before, its games, the steps after.
    [[nodiscard]] bool fill() const
    {
        QFETCH(Steps, before);
        QFETCH(int, games);
        QFETCH(Steps, after);
        return play(form(), before) && playGames(games) && play(form(), after);
    }

    // Games of 7, 14, 21, ... ticks, each filed by Again.
    [[nodiscard]] bool playGames(int games) const
    {
        for (int game = 1; game <= games; ++game) {
            if (!play(form(), {click(mainWindow::start), ticks(game * 7), click(mainWindow::stop),
                               click(mainWindow::again)})) {
                return false;
            }
        }
        return true;
    }

    // The list lays out its rows once back in the event loop.
    static void settle()
    {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    [[nodiscard]] QListView* results() const
    {
        return control<QListView>(form(), mainWindow::results);
    }

    static int rows(const QListView* list) { return list->model()->rowCount(); }

    [[nodiscard]] const ui::MainWindow& form() const { return run.program->mainWindow(); }
};

QTEST_MAIN(TestResultsList)
#include "tst_resultslist.moc"
