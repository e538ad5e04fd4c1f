// How the windows look wherever they run: every caption whole in the font it
// really gets, every line of the instructions in view, every text readable on
// its background, and no frame that loses an edge at a fractional scale. The
// fonts, the scale, the platform and the colour scheme are whatever the
// environment gives; two conditions are added in-process: an application font
// that a platform theme sets after start-up, and a dark colour scheme.
#include "tests/support/testsupport.h"
#include "ui/bootstrap.h"
#include "ui/fonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainterPath>
#include <QPixmap>
#include <QProcess>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>

using namespace kadrelo;
namespace mainWindow = kadrelo::names::mainWindow;
namespace instructionsWindow = kadrelo::names::instructionsWindow;
namespace trainingWindow = kadrelo::names::trainingWindow;
using kadrelo::test::choose;
using kadrelo::test::click;
using kadrelo::test::control;
using kadrelo::test::tick;

namespace {

// What a platform theme may do once the windows are up: an application font,
// and fonts for classes of control, with no Japanese and larger than the layouts'.
const QStringList themedClasses = {"QPushButton", "QLabel", "QLineEdit",  "QListView",
                                   "QMenuBar",    "QMenu",  "QMessageBox"};

QFont themeFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(11);
    return font;
}

// A dark scheme, light text on dark grounds, as dark desktop themes have.
QPalette darkPalette()
{
    QPalette dark;
    const QColor window(0x30, 0x30, 0x30);
    const QColor base(0x20, 0x20, 0x20);
    const QColor text(0xe8, 0xe8, 0xe8);
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        dark.setColor(group, QPalette::Window, window);
        dark.setColor(group, QPalette::WindowText, text);
        dark.setColor(group, QPalette::Base, base);
        dark.setColor(group, QPalette::AlternateBase, window);
        dark.setColor(group, QPalette::Text, text);
        dark.setColor(group, QPalette::Button, window);
        dark.setColor(group, QPalette::ButtonText, text);
        dark.setColor(group, QPalette::Highlight, QColor(0x30, 0x60, 0xa0));
        dark.setColor(group, QPalette::HighlightedText, Qt::white);
    }
    dark.setColor(QPalette::Disabled, QPalette::Window, window);
    dark.setColor(QPalette::Disabled, QPalette::Base, base);
    dark.setColor(QPalette::Disabled, QPalette::Button, window);
    const QColor greyed(0x80, 0x80, 0x80);
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        dark.setColor(QPalette::Disabled, role, greyed);
    }
    return dark;
}

// WCAG 2 relative luminance and contrast ratio.
double luminance(const QColor& colour)
{
    const auto channel = [](double value) {
        return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
           0.0722 * channel(colour.blueF());
}

double contrast(const QColor& a, const QColor& b)
{
    const double lighter = std::max(luminance(a), luminance(b));
    const double darker = std::min(luminance(a), luminance(b));
    return (lighter + 0.05) / (darker + 0.05);
}

bool hasJapanese(const QFont& font)
{
    return QFontDatabase::writingSystems(QFontInfo(font).family())
        .contains(QFontDatabase::Japanese);
}

bool anyJapaneseFont()
{
    return !QFontDatabase::families(QFontDatabase::Japanese).isEmpty();
}

// The inked outline of one line of text whose line box the style places in
// area with the alignment, as it draws a label's or a button's caption.
QRectF inkOf(const QWidget* control, const QString& line, const QRect& area,
             Qt::Alignment alignment)
{
    const QFontMetrics metrics(control->font());
    const QRect box =
        control->style()->itemTextRect(metrics, area, static_cast<int>(alignment), true, line);
    QPainterPath outline;
    outline.addText(QPointF(box.left(), box.top() + QFontMetricsF(control->font()).ascent()),
                    control->font(), line);
    return outline.boundingRect();
}

QString describe(const QRectF& rect)
{
    return QStringLiteral("%1,%2 %3x%4")
        .arg(rect.x(), 0, 'f', 1)
        .arg(rect.y(), 0, 'f', 1)
        .arg(rect.width(), 0, 'f', 1)
        .arg(rect.height(), 0, 'f', 1);
}

QString fitFailure(const QWidget* control, const QString& caption, const QRectF& ink,
                   const QRectF& area)
{
    return QStringLiteral("%1 \"%2\" in %3 %4 pt: text %5 outside %6")
        .arg(control->objectName(), caption, QFontInfo(control->font()).family())
        .arg(control->font().pointSizeF())
        .arg(describe(ink), describe(area));
}

// The area a button's caption goes in, from the style.
QRect buttonContents(const QPushButton* button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    if (button->autoDefault()) {
        option.features |= QStyleOptionButton::AutoDefaultButton;
    }
    if (button->isDefault()) {
        option.features |= QStyleOptionButton::DefaultButton;
    }
    return button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
}

// The area a line edit's text goes in: the style's contents, less the margins
// the line edit keeps inside them (two pixels across, one down).
QRect lineEditContents(const QLineEdit* edit)
{
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.lineWidth = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit);
    const QRect contents =
        edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
    const QMargins margins = edit->textMargins();
    return contents.marginsRemoved(margins).adjusted(2, 1, -2, -1);
}

// Empty when the control's caption fits, else what is cut.
QString captionCut(QWidget* control)
{
    if (auto* button = qobject_cast<QPushButton*>(control)) {
        const QRect area = buttonContents(button);
        const QRectF ink = inkOf(button, button->text(), area, Qt::AlignCenter);
        return QRectF(area).contains(ink) ? QString()
                                          : fitFailure(button, button->text(), ink, area);
    }
    if (auto* label = qobject_cast<QLabel*>(control)) {
        const QRect area = label->contentsRect();
        if (label->wordWrap() || label->text().contains(u'\n')) {
            // Every line box of the text as it breaks.
            const int flags = static_cast<int>(label->alignment()) |
                              (label->wordWrap() ? static_cast<int>(Qt::TextWordWrap) : 0);
            const QRectF lines =
                QFontMetricsF(label->font()).boundingRect(QRectF(area), flags, label->text());
            return QRectF(area).contains(lines) ? QString()
                                                : fitFailure(label, label->text(), lines, area);
        }
        const QRectF ink = inkOf(label, label->text(), area, label->alignment());
        return QRectF(area).contains(ink) ? QString() : fitFailure(label, label->text(), ink, area);
    }
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        const QRect area = lineEditContents(edit);
        const QRectF ink = inkOf(edit, edit->text(), area, Qt::AlignLeft | Qt::AlignVCenter);
        return QRectF(area).contains(ink) ? QString() : fitFailure(edit, edit->text(), ink, area);
    }
    if (auto* list = qobject_cast<QListView*>(control)) {
        // The newest time, at the top, wholly in view.
        if (list->model()->rowCount() == 0) {
            return QStringLiteral("%1 is empty").arg(list->objectName());
        }
        const QModelIndex newest = list->model()->index(0, 0);
        const QString text = newest.data().toString();
        const QRect viewport = list->viewport()->rect();
        const QRect item = list->visualRect(newest);
        const QRectF ink = inkOf(list->viewport(), text, item, Qt::AlignLeft | Qt::AlignVCenter);
        if (!viewport.contains(item) || !QRectF(viewport).contains(ink)) {
            return fitFailure(list, text, ink.united(item), viewport);
        }
        return {};
    }
    if (auto* bar = qobject_cast<QMenuBar*>(control)) {
        for (QAction* menu : bar->actions()) {
            const QRect area = bar->actionGeometry(menu);
            const QRectF ink = inkOf(bar, menu->text(), area, Qt::AlignCenter);
            if (!QRectF(area).contains(ink)) {
                return fitFailure(bar, menu->text(), ink, area);
            }
        }
        return {};
    }
    if (auto* menu = qobject_cast<QMenu*>(control)) {
        // A menu is as wide as its widest item needs.
        const QFontMetricsF metrics(menu->font());
        for (QAction* item : menu->actions()) {
            if (metrics.horizontalAdvance(item->text()) > menu->sizeHint().width()) {
                return fitFailure(menu, item->text(), metrics.boundingRect(item->text()),
                                  QRect(QPoint(), menu->sizeHint()));
            }
        }
        return {};
    }
    return QStringLiteral("%1 is no control this test knows").arg(control->objectName());
}

// The colours a control's text is drawn in against the ground behind it.
struct TextOnGround
{
    const char* what;
    QPalette::ColorRole text;
    QPalette::ColorRole ground;
};

std::vector<TextOnGround> textRoles(const QWidget* control)
{
    if (qobject_cast<const QPushButton*>(control) != nullptr) {
        return {{"button text", QPalette::ButtonText, QPalette::Button}};
    }
    if (qobject_cast<const QLineEdit*>(control) != nullptr ||
        qobject_cast<const QListView*>(control) != nullptr) {
        return {{"text", QPalette::Text, QPalette::Base}};
    }
    if (qobject_cast<const QMenuBar*>(control) != nullptr ||
        qobject_cast<const QMenu*>(control) != nullptr) {
        // Styles draw menus on either ground.
        return {{"menu text", QPalette::WindowText, QPalette::Window},
                {"menu item text", QPalette::Text, QPalette::Base},
                {"menu button text", QPalette::ButtonText, QPalette::Button}};
    }
    return {{"window text", QPalette::WindowText, QPalette::Window}};
}

QString lowContrast(const QWidget* control)
{
    QStringList low;
    for (const TextOnGround& pair : textRoles(control)) {
        const QColor text = control->palette().color(QPalette::Active, pair.text);
        const QColor ground = control->palette().color(QPalette::Active, pair.ground);
        const double ratio = contrast(text, ground);
        if (ratio < 4.5) {
            low << QStringLiteral("%1 %2 on %3: %4:1")
                       .arg(QLatin1String(pair.what), text.name(), ground.name())
                       .arg(ratio, 0, 'f', 2);
        }
    }
    return low.join(QStringLiteral("; "));
}

// The name the control tables give the main window's menu bar, which has none.
const char* const menuBar = "menu bar";

// What the offscreen platform says when a window is brought to the front.
const QByteArray offscreenCannotRaise = QByteArrayLiteral("This plugin does not support raise()");

enum class Condition { AsGiven, ThemeFont, DarkScheme, DarkSchemeLater };

// The rows of the control tables: each condition with every control that
// shows text, by window and name.
void addControlRows(const QList<Condition>& conditions)
{
    QTest::addColumn<Condition>("condition");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("name");
    const std::map<Condition, const char*> conditionNames = {
        {Condition::AsGiven, "as given"},
        {Condition::ThemeFont, "theme font"},
        {Condition::DarkScheme, "dark scheme"},
        {Condition::DarkSchemeLater, "dark scheme later"}};
    // A notice is named by what it tells, its one control by the notice box.
    const char* const notice = names::noticeBox::window;
    // clang-format off
    const std::vector<std::pair<const char*, QStringList>> controls = {
        {mainWindow::window,         {mainWindow::start, mainWindow::stop, mainWindow::again, mainWindow::training, mainWindow::clearList,
                                      mainWindow::currentTimeCaption, mainWindow::shownTime, mainWindow::timesSoFarCaption, mainWindow::results,
                                      menuBar, mainWindow::menu, mainWindow::helpMenu}},
        {trainingWindow::window,     {trainingWindow::start, trainingWindow::stop, trainingWindow::reset, trainingWindow::endTraining,
                                      trainingWindow::timeCaption, trainingWindow::timeLabel}},
        {instructionsWindow::window, {instructionsWindow::instructions, instructionsWindow::close}},
        {"congratulation",           {notice}},
        {"near miss",                {notice}},
        {"About",                    {notice}},
    };
    // clang-format on
    for (const Condition condition : conditions) {
        for (const auto& [window, names] : controls) {
            for (const QString& name : names) {
                QTest::addRow("%s: %s %s", conditionNames.at(condition), window, qPrintable(name))
                    << condition << QString::fromLatin1(window) << name;
            }
        }
    }
}

} // namespace

Q_DECLARE_METATYPE(Condition)

class TestAppearance : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        test::quietOffscreenPlatform();
        // The fonts and colours as the program sets them up, to return to after
        // each test.
        ui::bootstrapApplication();
        applicationFont = QApplication::font();
        for (const QString& className : themedClasses) {
            classFonts[className] = QApplication::font(className.toLatin1().constData());
        }
        applicationPalette = QApplication::palette();
    }

    // The tests of the windows open them themselves; the others need none.
    void cleanup()
    {
        run.finish();
        QApplication::setFont(applicationFont);
        for (const auto& [className, font] : classFonts) {
            QApplication::setFont(font, className.toLatin1().constData());
        }
        QApplication::setPalette(applicationPalette);
    }

    void substitutesInOrderOfPreference_data()
    {
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QString>("gothic");
        QTest::addColumn<QString>("rounded");
        QTest::newRow("Debian's two fonts and Noto")
            << QStringList{"Noto Sans CJK JP", "MotoyaLMaru", "IPAPGothic", "IPAGothic"}
            << "IPAPGothic"
            << "MotoyaLMaru";
        QTest::newRow("IPA without Motoya")
            << QStringList{"IPAGothic", "IPAPGothic"} << "IPAPGothic"
            << "IPAPGothic";
        QTest::newRow("Noto only")
            << QStringList{"Noto Sans CJK KR", "Noto Sans CJK JP", "Noto Serif CJK JP"}
            << "Noto Sans CJK JP"
            << "Noto Sans CJK JP";
        QTest::newRow("a rounded face")
            << QStringList{"Takao Gothic", "M+ 1c Rounded"} << "Takao Gothic"
            << "M+ 1c Rounded";
        QTest::newRow("a maru face")
            << QStringList{"VL Gothic", "Kosugi Maru", "Noto Sans CJK JP"} << "Noto Sans CJK JP"
            << "Kosugi Maru";
        QTest::newRow("a gothic face before a mincho one")
            << QStringList{"IPAexMincho", "TakaoGothic"} << "TakaoGothic"
            << "TakaoGothic";
        QTest::newRow("any Japanese face") << QStringList{"IPAexMincho"} << "IPAexMincho"
                                           << "IPAexMincho";
        QTest::newRow("a gothic face by its Japanese name")
            << QStringList{"IPA明朝", "梅ゴシック"} << "梅ゴシック"
            << "梅ゴシック";
        QTest::newRow("a rounded face by its Japanese name")
            << QStringList{"IPA明朝", "梅ゴシック", "さわらび丸ゴシック"} << "梅ゴシック"
            << "さわらび丸ゴシック";
        QTest::newRow("none") << QStringList{} << QString() << QString();
    }

    void substitutesInOrderOfPreference()
    {
        QFETCH(QStringList, installed);
        const ui::JapaneseFaces faces = ui::chooseJapaneseFaces(installed);
        QTEST(faces.gothic, "gothic");
        QTEST(faces.rounded, "rounded");
    }

    void knownFacesByAnyName_data()
    {
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QString>("gothic");
        QTest::addColumn<QString>("rounded");
        QTest::newRow("Debian's two fonts and Noto by their Latin names")
            << QStringList{"Noto Sans CJK JP", "MotoyaLMaru", "IPAPGothic", "IPAGothic"}
            << "IPAPGothic"
            << "MotoyaLMaru";
        QTest::newRow("the shipped fonts as a Japanese Windows lists them")
            << QStringList{"モトヤLマルベリ3等幅", "IPA Pゴシック"} << "IPA Pゴシック"
            << "モトヤLマルベリ3等幅";
        QTest::newRow("a Japanese Windows with the layouts' faces")
            << QStringList{"メイリオ", "ＭＳ ゴシック", "HG丸ｺﾞｼｯｸM-PRO", "ＭＳ Ｐゴシック"}
            << "ＭＳ Ｐゴシック"
            << "HG丸ｺﾞｼｯｸM-PRO";
        QTest::newRow("the layouts' faces by their Latin names")
            << QStringList{"HGMaruGothicMPRO", "MS PGothic"} << "MS PGothic"
            << "HGMaruGothicMPRO";
        QTest::newRow("a Windows with Japanese fonts but not the layouts'")
            << QStringList{"MS Gothic", "Yu Gothic", "Meiryo"} << "Meiryo"
            << "Meiryo";
        QTest::newRow("Noto only")
            << QStringList{"Noto Sans CJK KR", "Noto Sans CJK JP", "Noto Serif CJK JP"}
            << "Noto Sans CJK JP"
            << "Noto Sans CJK JP";
        QTest::newRow("a rounded face but no known gothic one")
            << QStringList{"Takao Gothic", "MotoyaLMaru"} << QString() << QString();
        QTest::newRow("none known")
            << QStringList{"梅ゴシック", "M+ 1c Rounded"} << QString() << QString();
        QTest::newRow("none") << QStringList{"DejaVu Sans"} << QString() << QString();
    }

    // The faces are found among a short list of known families, asked for by
    // name as the font database asks, without its case.
    void knownFacesByAnyName()
    {
        QFETCH(QStringList, installed);
        const ui::JapaneseFaces faces = ui::chooseKnownJapaneseFaces(
            [&](const QString& family) { return installed.contains(family, Qt::CaseInsensitive); });
        QTEST(faces.gothic, "gothic");
        QTEST(faces.rounded, "rounded");
    }

    // Where no font has Japanese, a box over the main window says so in plain
    // ASCII, which every font draws, with what to install; it leaves the
    // program running behind it. Elsewhere nothing is shown.
    void messageWhenNoFontHasJapanese()
    {
        QCOMPARE(ui::japaneseFontFound(), anyJapaneseFont());
        QVERIFY(run.start());
        QWidget* window = mainWindow().window();
        QStringList undrawn;
        test::NextMessageBox box([&](QMessageBox* shown) {
            QCOMPARE(shown->parentWidget(), window);
            const auto labels = shown->findChildren<QLabel*>();
            for (QLabel* label : labels) {
                const QFontMetrics metrics(label->font());
                for (const QChar character : label->text()) {
                    if (character.unicode() > 0x7e ||
                        (!metrics.inFont(character) && character != u'\n')) {
                        undrawn << QString(character);
                    }
                }
            }
        });
        ui::tellWhenNoJapaneseFont(window);
        if (anyJapaneseFont()) {
            QCOMPARE(QApplication::activeModalWidget(), nullptr);
            return;
        }
        // Up, and the call has returned.
        QVERIFY(qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr);
        QVERIFY(QTest::qWaitFor([&] { return box.shown().has_value(); }));
        QVERIFY(box.answered());
        QVERIFY2(undrawn.isEmpty(), qPrintable(undrawn.join(u' ')));
        QCOMPARE(box.shown()->title, QString("Kadrelo"));
        QCOMPARE(box.shown()->icon, QMessageBox::Warning);
        QCOMPARE(box.shown()->modality, Qt::WindowModal);
        QVERIFY(box.shown()->text.contains(QLatin1String("Japanese")));
        QVERIFY(box.shown()->text.contains(QLatin1String("fonts-ipafont-gothic")) ||
                box.shown()->text.contains(QLatin1String("Kadrelo again")));
    }

    // Where no font has Japanese, the program still starts, and one line on
    // standard error names the packages to install; elsewhere it says nothing
    // of fonts.
    void adviceWhenNoFontHasJapanese()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        QProcess program;
        program.setProcessEnvironment(environment);
        program.setReadChannel(QProcess::StandardError);
        program.start(QStringLiteral(KADRELO_PROGRAM), {});
        QVERIFY(program.waitForStarted(30000));
        // The advice comes before the main window. The offscreen platform says
        // that it cannot raise a window as the main window comes to the front:
        // from then on the program is up, and what it said of fonts is said.
        QByteArray standardError;
        while (!standardError.contains(offscreenCannotRaise)) {
            QVERIFY2(program.waitForReadyRead(30000),
                     "the program ended or never showed its main window");
            standardError += program.readAllStandardError();
        }
        QCOMPARE(program.state(), QProcess::Running);
        program.kill();
        QVERIFY(program.waitForFinished(30000));
        standardError += program.readAllStandardError();
        const QStringList lines = QString::fromUtf8(standardError).split(u'\n');
        const auto advice = std::count_if(lines.begin(), lines.end(), [](const QString& line) {
            return line.contains(QLatin1String("fonts-ipafont-gothic")) &&
                   line.contains(QLatin1String("fonts-motoya-l-maruberi"));
        });
        QCOMPARE(advice, anyJapaneseFont() ? 0 : 1);
    }

    void captionsFit_data() { addControlRows({Condition::AsGiven, Condition::ThemeFont}); }

    // Each caption lies whole within its control, in a face with Japanese
    // wherever one is installed, also once a theme sets another font.
    void captionsFit()
    {
        QFETCH(Condition, condition);
        QFETCH(QString, window);
        QFETCH(QString, name);
        QVERIFY(openEveryWindow());
        if (condition == Condition::ThemeFont) {
            applyThemeFont();
        }
        forEachControl(window, name, [](QWidget* control) {
            const QString cut = captionCut(control);
            QVERIFY2(cut.isEmpty(), qPrintable(cut));
            if (anyJapaneseFont()) {
                QVERIFY2(hasJapanese(control->font()),
                         qPrintable(
                             QStringLiteral("%1 shows %2, which has no Japanese")
                                 .arg(control->objectName(), QFontInfo(control->font()).family())));
            }
        });
    }

    void captionShrinksOnlyWhereCut_data()
    {
        QTest::addColumn<QStringList>("captions");
        const QString cut = QString::fromUtf8("ただいまのタイムただいまの");
        const QString fitting = QString::fromUtf8("タイム");
        QTest::newRow("cut, then fitting") << QStringList{cut, fitting};
        QTest::newRow("fitting, then cut") << QStringList{fitting, cut};
        QTest::newRow("cut, then cut again") << QStringList{cut, cut};
    }

    // A fixed-size caption that the face would cut is set smaller until it
    // fits, and one that fits keeps the layout's size, however the windows
    // shown before had the same control in the same place; the same caption
    // comes to the same size each time.
    void captionShrinksOnlyWhereCut()
    {
        QFETCH(QStringList, captions);
        std::map<QString, qreal> sizes;
        for (const QString& caption : captions) {
            QWidget window;
            auto* label = new QLabel(caption, &window);
            label->setGeometry(8, 8, 121, 17);
            label->setFixedSize(label->size());
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            const QString cut = captionCut(label);
            QVERIFY2(cut.isEmpty(), qPrintable(cut));
            const qreal size = label->font().pointSizeF();
            const bool fitsAsGiven =
                QFontMetricsF(QApplication::font(), label).tightBoundingRect(caption).width() <=
                label->contentsRect().width();
            if (fitsAsGiven) {
                QCOMPARE(size, QApplication::font().pointSizeF());
            } else {
                QVERIFY2(size < QApplication::font().pointSizeF(), qPrintable(caption));
            }
            const auto [earlier, first] = sizes.emplace(caption, size);
            QCOMPARE(size, earlier->second);
        }
    }

    void instructionsLinesShow_data()
    {
        QTest::addColumn<Condition>("condition");
        QTest::addColumn<int>("lineNumber");
        for (const auto& [condition, name] : {std::pair{Condition::AsGiven, "as given"},
                                              std::pair{Condition::ThemeFont, "theme font"}}) {
            for (int lineNumber = 1; lineNumber <= 5; ++lineNumber) {
                QTest::addRow("%s: line %d", name, lineNumber) << condition << lineNumber;
            }
        }
    }

    // Each line of the instructions, as the label breaks it, lies within the
    // label and the label within the window.
    void instructionsLinesShow()
    {
        QFETCH(Condition, condition);
        QFETCH(int, lineNumber);
        QVERIFY(openEveryWindow());
        if (condition == Condition::ThemeFont) {
            applyThemeFont();
        }
        auto* label = control<QLabel>(instructionsWindow(), instructionsWindow::instructions);
        QVERIFY(label != nullptr);
        const QStringList lines = label->text().split(u'\n');
        QCOMPARE(lines.size(), 5);
        QVERIFY(QRect(QPoint(), instructionsWindow().window()->size()).contains(label->geometry()));
        // The text up to this line takes up as much of the label as this line
        // reaches down.
        const QString upToLine = lines.mid(0, lineNumber).join(u'\n');
        const QRectF area(label->contentsRect());
        const int flags = static_cast<int>(label->alignment()) | Qt::TextWordWrap;
        const QRectF reached = QFontMetricsF(label->font()).boundingRect(area, flags, upToLine);
        QVERIFY2(area.contains(reached),
                 qPrintable(QStringLiteral("line %1 \"%2\" in %3 %4 pt ends at %5, the label at %6")
                                .arg(lineNumber)
                                .arg(lines[lineNumber - 1], QFontInfo(label->font()).family())
                                .arg(label->font().pointSizeF())
                                .arg(reached.bottom())
                                .arg(area.bottom())));
    }

    void textIsReadable_data()
    {
        addControlRows({Condition::AsGiven, Condition::DarkScheme, Condition::DarkSchemeLater});
    }

    // Every text at least 4.5:1 against its ground (WCAG AA), on the scheme the
    // environment gives and on a dark one, set before the program starts or
    // while it runs; the instructions keep their blue.
    void textIsReadable()
    {
        QFETCH(Condition, condition);
        QFETCH(QString, window);
        QFETCH(QString, name);
        if (condition == Condition::DarkScheme) {
            QApplication::setPalette(darkPalette());
        }
        QVERIFY(openEveryWindow());
        if (condition == Condition::DarkSchemeLater) {
            QApplication::setPalette(darkPalette());
        }
        forEachControl(window, name, [](QWidget* control) {
            const QString low = lowContrast(control);
            QVERIFY2(low.isEmpty(), qPrintable(control->objectName() + QStringLiteral(": ") + low));
        });
        if (window == instructionsWindow::window && name == instructionsWindow::instructions) {
            QCOMPARE(control<QLabel>(instructionsWindow(), instructionsWindow::instructions)
                         ->palette()
                         .color(QPalette::WindowText),
                     QColor(0, 0, 255));
        }
    }

    void framesKeepEveryEdge_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("games");
        const QString results = mainWindow::results;
        // clang-format off
        QTest::newRow("the list empty")              << results                       << 0;
        QTest::newRow("the list with a scroll bar") << results                       << 6;
        QTest::newRow("the time shown")              << QString(mainWindow::shownTime) << 0;
        QTest::newRow("Start")                       << QString(mainWindow::start)     << 0;
        QTest::newRow("Clear list")                  << QString(mainWindow::clearList) << 0;
        // clang-format on
    }

    // Every framed control of the main window, as the window draws itself at
    // the scale it runs at, shows its frame on all four sides: the outermost
    // device pixels along the middle of each side are neither the control's
    // ground nor the window's.
    void framesKeepEveryEdge()
    {
        QFETCH(QString, name);
        QFETCH(int, games);
        QVERIFY(openEveryWindow());
        for (int game = 0; game < games; ++game) {
            QVERIFY(click(mainWindow(), mainWindow::start));
            QVERIFY(tick(mainWindow(), 12));
            QVERIFY(click(mainWindow(), mainWindow::stop));
            QVERIFY(click(mainWindow(), mainWindow::again));
        }
        QWidget* window = mainWindow().window();
        auto* framed = control<QWidget>(mainWindow(), name.toLatin1().constData());
        QVERIFY(framed != nullptr);
        if (games > 0) {
            // The list lays out its rows, and its scroll bar, once back in the
            // event loop.
            QVERIFY(QTest::qWaitFor([&] {
                return qobject_cast<QListView*>(framed)->verticalScrollBar()->isVisible();
            }));
        }
        const QPixmap drawn = window->grab();
        const QImage image = drawn.toImage();
        const qreal ratio = drawn.devicePixelRatio();
        const QRectF onDevice(QPointF(framed->mapTo(window, QPoint())) * ratio,
                              QSizeF(framed->size()) * ratio);
        const int left = qRound(onDevice.left());
        const int top = qRound(onDevice.top());
        const int right = qRound(onDevice.right()) - 1;
        const int bottom = qRound(onDevice.bottom()) - 1;
        const int middleX = (left + right) / 2;
        const int middleY = (top + bottom) / 2;
        const QColor around = framed->parentWidget()->palette().color(QPalette::Window);
        struct Edge
        {
            const char* name;
            QPoint at;
            QPoint inward;
        };
        const std::vector<Edge> edges = {{"top", {middleX, top}, {0, 1}},
                                         {"bottom", {middleX, bottom}, {0, -1}},
                                         {"left", {left, middleY}, {1, 0}},
                                         {"right", {right, middleY}, {-1, 0}}};
        for (const Edge& edge : edges) {
            // The frame is on the outermost device pixel or the one inside it,
            // in a colour that is neither the window's nor the control's ground
            // a few pixels further in.
            const QColor ground = image.pixelColor(edge.at + edge.inward * 4);
            const auto framing = [&](const QColor& colour) {
                return colour != ground && colour != around;
            };
            const QColor outermost = image.pixelColor(edge.at);
            const QColor inside = image.pixelColor(edge.at + edge.inward);
            QVERIFY2(framing(outermost) || framing(inside),
                     qPrintable(QStringLiteral("%1 at scale %2 has no %3 edge: %4, %5 on %6")
                                    .arg(name)
                                    .arg(ratio)
                                    .arg(QLatin1String(edge.name), outermost.name(), inside.name(),
                                         ground.name())));
        }
    }

private:
    [[nodiscard]] const ui::MainWindow& mainWindow() const { return run.program->mainWindow(); }
    [[nodiscard]] const ui::InstructionsWindow& instructionsWindow() const
    {
        return run.program->instructionsWindow();
    }
    [[nodiscard]] const ui::TrainingWindow& trainingWindow() const
    {
        return run.program->trainingWindow();
    }

    // Every window of the program open at once, the main window enabled.
    // False, with the current test failed, when one did not come up.
    [[nodiscard]] bool openEveryWindow()
    {
        [this] {
            QVERIFY(run.start());
            QVERIFY(choose(mainWindow(), mainWindow::instructionsItem));
            run.program->trainingWindow().show();
            QVERIFY(QTest::qWaitForWindowExposed(instructionsWindow().window()));
            QVERIFY(QTest::qWaitForWindowExposed(trainingWindow().window()));
        }();
        return !QTest::currentTestFailed();
    }

    static void applyThemeFont()
    {
        QApplication::setFont(themeFont());
        for (const QString& className : themedClasses) {
            QApplication::setFont(themeFont(), className.toLatin1().constData());
        }
    }

    // Runs check on the named control of the window, or, for a notice, on the
    // text and the button of the real message box while it is up.
    void forEachControl(const QString& window, const QString& name,
                        const std::function<void(QWidget*)>& check)
    {
        if (name == names::noticeBox::window) {
            checkNotice(window, check);
            return;
        }
        const std::map<QString, const ui::Form*> forms = {
            {mainWindow::window, &mainWindow()},
            {instructionsWindow::window, &instructionsWindow()},
            {trainingWindow::window, &trainingWindow()}};
        const ui::Form& form = *forms.at(window);
        if (name == trainingWindow::timeLabel && window == trainingWindow::window) {
            // The time label with a time in it.
            QVERIFY(click(trainingWindow(), trainingWindow::start));
            QVERIFY(tick(trainingWindow(), 30));
        }
        const bool onMainWindow = window == mainWindow::window;
        if (onMainWindow && (name == mainWindow::results || name == mainWindow::shownTime)) {
            // A stopped time in the text box, and one filed in the list.
            QVERIFY(click(mainWindow(), mainWindow::start));
            QVERIFY(tick(mainWindow(), 30));
            QVERIFY(click(mainWindow(), mainWindow::stop));
            if (name == mainWindow::results) {
                QVERIFY(click(mainWindow(), mainWindow::again));
            }
        }
        if (name == QLatin1String(menuBar)) {
            check(qobject_cast<QMainWindow*>(form.window())->menuBar());
            return;
        }
        auto* widget = control<QWidget>(form, name.toLatin1().constData());
        QVERIFY2(widget != nullptr, qPrintable(window + QStringLiteral(" has no ") + name));
        if (auto* menu = qobject_cast<QMenu*>(widget)) {
            // A menu takes its font as it first opens.
            menu->ensurePolished();
        }
        check(widget);
    }

    void checkNotice(const QString& which, const std::function<void(QWidget*)>& check)
    {
        test::NextMessageBox box([&](QMessageBox* shown) {
            const auto labels = shown->findChildren<QLabel*>();
            for (QLabel* label : labels) {
                if (!label->text().isEmpty() && label->isVisible()) {
                    check(label);
                }
            }
            const auto buttons = shown->findChildren<QPushButton*>();
            for (QPushButton* button : buttons) {
                check(button);
            }
        });
        run.desktop->onNotice = [this] {
            const test::FakeDesktop::Shown& shown = run.desktop->notices.back();
            ui::QtDesktop real;
            real.show({shown.prompt.toStdString(), shown.title.toStdString(), shown.style});
        };
        if (which == QLatin1String("About")) {
            QVERIFY(choose(mainWindow(), mainWindow::aboutItem));
        } else {
            QVERIFY(click(mainWindow(), mainWindow::start));
            QVERIFY(tick(mainWindow(), which == QLatin1String("congratulation") ? 30 : 29));
            QVERIFY(click(mainWindow(), mainWindow::stop));
        }
        run.desktop->onNotice = nullptr;
        QVERIFY(box.answered());
    }

    test::RunningProgram run;
    QFont applicationFont;
    std::map<QString, QFont> classFonts;
    QPalette applicationPalette;
};

QTEST_MAIN(TestAppearance)
#include "tst_appearance.moc"
