// The buttons drawn in the window's colours: Start and Stop on the main and the
// training window take the ground and the text colour of the window around
// them instead of the button colours, and keep doing so when the colour scheme
// or the window's own colours change while the program runs. The other buttons
// keep the scheme's button colours.
#include "tests/support/programtest.h"

#include <array>
#include <tuple>
#include <utility>
#include <vector>

using namespace kadrelo;
namespace mainWindow = kadrelo::names::mainWindow;
namespace trainingWindow = kadrelo::names::trainingWindow;
using kadrelo::test::click;
using kadrelo::test::control;

namespace {

// A scheme whose button colours differ from its window colours in every
// group, so that a button in either pair can be told apart.
QPalette scheme(const QColor& window, const QColor& windowText, const QColor& button,
                const QColor& buttonText)
{
    QPalette palette;
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const int shade = group == QPalette::Disabled ? 130 : 100;
        palette.setColor(group, QPalette::Window, window.darker(shade));
        palette.setColor(group, QPalette::WindowText, windowText.lighter(shade));
        palette.setColor(group, QPalette::Button, button.darker(shade));
        palette.setColor(group, QPalette::ButtonText, buttonText.lighter(shade));
    }
    return palette;
}

QPalette lightScheme()
{
    return scheme(QColor(0xf0, 0xe8, 0xd8), QColor(0x20, 0x18, 0x10), QColor(0xc0, 0xd0, 0xe0),
                  QColor(0x00, 0x30, 0x60));
}

QPalette darkScheme()
{
    return scheme(QColor(0x30, 0x30, 0x30), QColor(0xe8, 0xe8, 0xe8), QColor(0x50, 0x40, 0x60),
                  QColor(0xff, 0xe0, 0x80));
}

enum class Change { None, Scheme, WindowColours };

constexpr std::array groups{QPalette::Active, QPalette::Inactive, QPalette::Disabled};

const char* groupName(QPalette::ColorGroup group)
{
    return group == QPalette::Active     ? "active"
           : group == QPalette::Inactive ? "inactive"
                                         : "disabled";
}

// Where a button's colours differ from the window's: empty when its ground
// and text are the window's in every group.
QString differenceFromWindow(const QPushButton* button)
{
    const QPalette around = button->parentWidget()->palette();
    const QPalette own = button->palette();
    QStringList differences;
    for (const auto group : groups) {
        for (const auto& [role, from] : {std::pair{QPalette::Button, QPalette::Window},
                                         std::pair{QPalette::ButtonText, QPalette::WindowText}}) {
            if (own.color(group, role) != around.color(group, from)) {
                differences << QStringLiteral("%1 %2 %3, the window's %4")
                                   .arg(QLatin1String(groupName(group)),
                                        role == QPalette::Button ? QStringLiteral("ground")
                                                                 : QStringLiteral("text"),
                                        own.color(group, role).name(),
                                        around.color(group, from).name());
            }
        }
    }
    return differences.join(QStringLiteral("; "));
}

} // namespace

Q_DECLARE_METATYPE(Change)

class TestButtonColours : public test::ProgramTest
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        ProgramTest::initTestCase();
        // The style as the program sets it up, so that the schemes below are
        // set on it, and the colours to return to after each test.
        ui::bootstrapApplication();
        applicationPalette = QApplication::palette();
    }

    void init()
    {
        QApplication::setPalette(lightScheme());
        ProgramTest::init();
        if (QTest::currentTestFailed()) {
            return;
        }
        QVERIFY(click(run.program->mainWindow(), mainWindow::training));
        QVERIFY(QTest::qWaitForWindowExposed(run.program->trainingWindow().window()));
    }

    void cleanup()
    {
        ProgramTest::cleanup();
        QApplication::setPalette(applicationPalette);
    }

    void followTheWindow_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("windowColours");
        QTest::addColumn<Change>("change");
        struct Button
        {
            const char* role;
            const char* window;
            const char* name;
            bool windowColours;
        };
        // clang-format off
        const Button buttons[] = {
            {"main window Start",      mainWindow::window,     mainWindow::start,           true},
            {"main window Stop",       mainWindow::window,     mainWindow::stop,            true},
            {"main window Again",      mainWindow::window,     mainWindow::again,           false},
            {"main window Training",   mainWindow::window,     mainWindow::training,        false},
            {"main window Clear list", mainWindow::window,     mainWindow::clearList,       false},
            {"training Start",         trainingWindow::window, trainingWindow::start,       true},
            {"training Stop",          trainingWindow::window, trainingWindow::stop,        true},
            {"training Reset",         trainingWindow::window, trainingWindow::reset,       false},
            {"training End training",  trainingWindow::window, trainingWindow::endTraining, false},
        };
        // clang-format on
        for (const auto& [change, changeName] :
             {std::pair{Change::None, "as started"}, std::pair{Change::Scheme, "scheme changed"},
              std::pair{Change::WindowColours, "window's colours changed"}}) {
            for (const Button& button : buttons) {
                QTest::addRow("%s: %s", changeName, button.role)
                    << QString::fromLatin1(button.window) << QString::fromLatin1(button.name)
                    << button.windowColours << change;
            }
        }
    }

    // A button in the window's colours has the window's ground and text
    // colour in every group; any other has the scheme's button colours.
    void followTheWindow()
    {
        QFETCH(QString, window);
        QFETCH(QString, name);
        QFETCH(bool, windowColours);
        QFETCH(Change, change);
        const ui::Form* form = test::windowNamed(*run.program, window);
        QVERIFY(form != nullptr);
        if (change == Change::Scheme) {
            QApplication::setPalette(darkScheme());
            // A new scheme reaches the windows through the event loop.
            const QColor dark = darkScheme().color(QPalette::Active, QPalette::Window);
            (void)QTest::qWaitFor([&] {
                return form->window()->palette().color(QPalette::Active, QPalette::Window) == dark;
            });
            QCOMPARE(form->window()->palette().color(QPalette::Active, QPalette::Window), dark);
        } else if (change == Change::WindowColours) {
            form->window()->setPalette(darkScheme());
        }
        const auto* button = control<QPushButton>(*form, name.toLatin1().constData());
        QVERIFY(button != nullptr);
        const QPalette around = button->parentWidget()->palette();
        const QPalette expected = change == Change::None ? lightScheme() : darkScheme();
        for (const auto group : groups) {
            // The window has the scheme's colours, whose button colours are
            // not the window's, so the two kinds of button differ.
            QCOMPARE(around.color(group, QPalette::Window),
                     expected.color(group, QPalette::Window));
            QVERIFY(around.color(group, QPalette::Button) != around.color(group, QPalette::Window));
        }
        const QString difference = differenceFromWindow(button);
        if (windowColours) {
            QVERIFY2(difference.isEmpty(), qPrintable(difference));
        } else {
            for (const auto group : groups) {
                QCOMPARE(button->palette().color(group, QPalette::Button),
                         around.color(group, QPalette::Button));
                QCOMPARE(button->palette().color(group, QPalette::ButtonText),
                         around.color(group, QPalette::ButtonText));
            }
        }
    }

private:
    QPalette applicationPalette;
};

QTEST_MAIN(TestButtonColours)
#include "tst_buttoncolours.moc"
