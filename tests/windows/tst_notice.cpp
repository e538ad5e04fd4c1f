// The real message boxes: modal to the whole program, with the title, text,
// icon and single OK button of each notice.
#include "tests/support/programtest.h"
#include "ui/program.h"

#include <QMessageBox>

#include <memory>

using namespace kadrelo;
namespace mainWindow = kadrelo::names::mainWindow;
using kadrelo::test::choose;
using kadrelo::test::click;
using kadrelo::test::control;
using kadrelo::test::textBoxText;
using kadrelo::test::tick;

class TestNotice : public test::ProgramTest
{
    Q_OBJECT

private Q_SLOTS:
    // Every test here looks at real message boxes.
    void init() { QVERIFY(real.start()); }

    void stopShowsTheJudgement_data()
    {
        QTest::addColumn<int>("ticks");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("icon");
        // clang-format off
        QTest::newRow("three seconds") << 30 << "おめでとうございます" << "いいですねー！！" << int(QMessageBox::Information);
        QTest::newRow("a tenth short") << 29 << "ざんねんでした"       << "あーおしい・・・" << int(QMessageBox::Critical);
        QTest::newRow("a tenth over")  << 31 << "ざんねんでした"       << "あーおしい・・・" << int(QMessageBox::Critical);
        // clang-format on
    }

    // Stop waits for the player to dismiss the box, and only then shows the time.
    void stopShowsTheJudgement()
    {
        QFETCH(int, ticks);
        const ui::MainWindow& mainWindow = real.program->mainWindow();
        QVERIFY(click(mainWindow, mainWindow::start));
        QVERIFY(tick(mainWindow, ticks));
        QString shownTime; // the main window's shown time while the box is up
        test::NextMessageBox box([&](QMessageBox* /*shown*/) {
            if (auto* shownTimeEdit = control<QLineEdit>(mainWindow, mainWindow::shownTime)) {
                shownTime = shownTimeEdit->text();
            }
        });
        QVERIFY(click(mainWindow, mainWindow::stop));

        QVERIFY(box.answered());
        const test::ShownBox& seen = *box.shown();
        QTEST(seen.title, "title");
        QTEST(seen.text, "text");
        QTEST(int(seen.icon), "icon");
        QCOMPARE(seen.buttonCount, 1);
        QCOMPARE(seen.standardButtons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(seen.modality, Qt::ApplicationModal);
        QCOMPARE(shownTime, QString());
        QCOMPARE(textBoxText(mainWindow, mainWindow::shownTime),
                 QString::fromStdString(timeText(0, ticks)));
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    }

    // A stop on any other time shows no box at all.
    void stopOnAnotherTimeShowsNothing()
    {
        const ui::MainWindow& mainWindow = real.program->mainWindow();
        QVERIFY(click(mainWindow, mainWindow::start));
        QVERIFY(tick(mainWindow, 32));
        test::NextMessageBox box;
        QVERIFY(click(mainWindow, mainWindow::stop));
        QCOMPARE(textBoxText(mainWindow, mainWindow::shownTime), QString("0:00:03:2"));
        // A fixed wait, as what is checked is that nothing comes: a box would
        // have come up by now.
        QTest::qWait(50);
        QVERIFY(!box.shown());
    }

    // The About message is a real information box too; its menu item returns
    // once it is dismissed.
    void aboutIsAnInformationBox()
    {
        test::NextMessageBox box;
        QVERIFY(choose(real.program->mainWindow(), mainWindow::aboutItem));
        QVERIFY(box.answered());
        const test::ShownBox& seen = *box.shown();
        QCOMPARE(seen.title, QString::fromUtf8("バージョン情報"));
        QCOMPARE(seen.icon, QMessageBox::Information);
        QCOMPARE(seen.buttonCount, 1);
        QCOMPARE(seen.text.split(u'\n').size(), 3);
        QVERIFY(seen.text.contains(u"\n     \u3000\u3000\u3000    ver1.01\n"));
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    }
};

QTEST_MAIN(TestNotice)
#include "tst_notice.moc"
