// Japanese stand-ins for the layouts' faces, and captions kept whole in them.
#include "ui/fonts.h"

#include "platform/fontsupply.h"

#include <QApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHash>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <functional>

namespace kadrelo::ui {

namespace {

// Every control without a font of its own in the layout.
constexpr qreal defaultPointSize = 9;

QFont defaultFont()
{
    return layoutFont(gothicFace, defaultPointSize);
}

const QString ipaPGothic = QStringLiteral("IPAPGothic");
const QString notoSansJapanese = QStringLiteral("Noto Sans CJK JP");
const QString motoyaMaru = QStringLiteral("MotoyaLMaru");

// Families known to have Japanese, best first, each by the names systems list
// it under: fontconfig by every name, Windows by the one of its display
// language (Japanese there, Latin elsewhere).
const char* const knownGothicFaces[] = {
    // The layouts' own face, where Windows has it.
    "ＭＳ Ｐゴシック", "MS PGothic",
    // The stand-in the program's packages depend on and ship.
    "IPAPGothic", "IPA Pゴシック",
    // Other free faces, as Linux distributions install them.
    "Noto Sans CJK JP", "Noto Sans JP", "Source Han Sans JP", "源ノ角ゴシック JP", "IPAexGothic",
    "IPAexゴシック", "IPAGothic", "IPAゴシック", "TakaoPGothic", "Takao Pゴシック", "VL PGothic",
    "VL Pゴシック",
    // Windows's Japanese fonts.
    "Meiryo", "メイリオ", "Yu Gothic", "游ゴシック", "Yu Gothic UI", "MS UI Gothic",
    "BIZ UDPGothic", "BIZ UDPゴシック", "MS Gothic", "ＭＳ ゴシック"};
const char* const knownRoundedFaces[] = {
    // The layouts' own face, where Microsoft Office brought it.
    "HG丸ｺﾞｼｯｸM-PRO", "HGMaruGothicMPRO",
    // The stand-in the program's packages depend on and ship.
    "MotoyaLMaru", "モトヤLマルベリ3等幅",
    // Other free rounded faces.
    "Kosugi Maru", "小杉丸ゴシック", "M PLUS Rounded 1c", "Zen Maru Gothic"};

template <std::size_t size>
QString firstInstalled(const char* const (&families)[size],
                       const std::function<bool(const QString&)>& installed)
{
    for (const char* family : families) {
        QString name = QString::fromUtf8(family);
        if (installed(name)) {
            return name;
        }
    }
    return {};
}

// What installJapaneseFonts chose: layoutFont names these families directly,
// so that no font lookup goes first through a face that is not there.
JapaneseFaces& chosenFaces()
{
    static JapaneseFaces faces;
    return faces;
}

// Shrinking stops at half the layout's size: a caption that still does not fit
// is better cut than unreadable.
constexpr qreal shrinkStep = 0.25;
constexpr qreal smallestShare = 0.5;

QString firstOf(const QStringList& families, const QStringList& wanted)
{
    const auto found = std::find_if(wanted.begin(), wanted.end(), [&](const QString& family) {
        return families.contains(family, Qt::CaseInsensitive);
    });
    return found != wanted.end() ? *found : QString();
}

// A plain sans-serif face rather than a serif (mincho) one, where there is a choice.
bool looksGothic(const QString& family)
{
    return family.contains(QLatin1String("gothic"), Qt::CaseInsensitive) ||
           family.contains(QLatin1String("sans"), Qt::CaseInsensitive) ||
           family.contains(QString::fromUtf8("ゴシック"));
}

bool looksRounded(const QString& family)
{
    return family.contains(QLatin1String("maru"), Qt::CaseInsensitive) ||
           family.contains(QLatin1String("rounded"), Qt::CaseInsensitive) ||
           family.contains(QString::fromUtf8("丸")) || family.contains(QString::fromUtf8("マル")) ||
           family.contains(QString::fromUtf8("ﾏﾙ"));
}

// The size each caption came to, by all that its fit depends on: the caption,
// the font it starts from, the area and how the caption is laid out in it, and
// the resolution of the screen it is measured for. A window loaded again
// measures none of its captions again. The installed fonts changing forgets
// them all.
QHash<QString, qreal>& fittedSizes()
{
    static QHash<QString, qreal> sizes;
    return sizes;
}

QString fitKey(const QWidget* control, const QString& caption, const QRectF& area,
               Qt::Alignment alignment, bool wordWrap)
{
    return QStringList{control->font().key(),
                       caption,
                       QString::number(area.x()),
                       QString::number(area.y()),
                       QString::number(area.width()),
                       QString::number(area.height()),
                       QString::number(alignment.toInt()),
                       QString::number(static_cast<int>(wordWrap)),
                       QString::number(control->logicalDpiX()),
                       QString::number(control->logicalDpiY()),
                       QString::number(control->devicePixelRatioF())}
        .join(u'\n');
}

template <class Control, class Fits>
void shrinkUntil(Control* control, const QString& key, Fits fits)
{
    QFont font = control->font();
    const qreal given = font.pointSizeF();
    auto fitted = fittedSizes().constFind(key);
    if (fitted == fittedSizes().cend()) {
        const qreal smallest = given * smallestShare;
        while (!fits(font) && font.pointSizeF() - shrinkStep >= smallest) {
            font.setPointSizeF(font.pointSizeF() - shrinkStep);
        }
        fitted = fittedSizes().insert(key, font.pointSizeF());
    }
    if (*fitted != given) {
        font.setPointSizeF(*fitted);
        control->setFont(font);
    }
}

// Whether the caption's inked pixels lie inside the area, laid out with the
// alignment as a label or a button lays it out on the control; with word wrap,
// whether every line it breaks into does, line boxes and all.
bool captionFits(const QFont& font, QWidget* control, const QString& caption, const QRectF& area,
                 Qt::Alignment alignment, bool wordWrap)
{
    // The control as paint device: its screen's resolution, as it is drawn.
    const QFontMetricsF metrics(font, control);
    if (wordWrap) {
        // Every line box of the wrapped text.
        const QRectF lines =
            metrics.boundingRect(area, static_cast<int>(alignment | Qt::TextWordWrap), caption);
        return area.contains(lines);
    }
    // One line: its inked pixels where the line box sits aligned in the area.
    const qreal advance = metrics.horizontalAdvance(caption);
    qreal left = area.left();
    if (alignment.testFlag(Qt::AlignHCenter)) {
        left += (area.width() - advance) / 2;
    } else if (alignment.testFlag(Qt::AlignRight)) {
        left = area.right() - advance;
    }
    qreal top = area.top();
    if (alignment.testFlag(Qt::AlignVCenter)) {
        top += (area.height() - metrics.height()) / 2;
    } else if (alignment.testFlag(Qt::AlignBottom)) {
        top = area.bottom() - metrics.height();
    }
    const QRectF ink = metrics.tightBoundingRect(caption).translated(left, top + metrics.ascent());
    return area.contains(ink);
}

// The area in which a button draws its caption.
QRect captionArea(const QPushButton* button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.features = QStyleOptionButton::None;
    if (button->autoDefault()) {
        option.features |= QStyleOptionButton::AutoDefaultButton;
    }
    if (button->isDefault()) {
        option.features |= QStyleOptionButton::DefaultButton;
    }
    if (button->isFlat()) {
        option.features |= QStyleOptionButton::Flat;
    }
    const QStyle* style = button->style();
    QRect area = style->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    // Windows's styles pad a button's contents by four pixels all round, more
    // than a low button has room for beside one line of text. The caption is
    // drawn centred and unclipped, and is seen whole anywhere on the button's
    // face inside its frame: where the padding leaves no room for a line, the
    // face is the height it has.
    if (area.height() < QFontMetrics(button->font(), button).height()) {
        const int frame = style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, button);
        const QRect face = button->rect().adjusted(frame, frame, -frame, -frame);
        area.setTop(face.top());
        area.setBottom(face.bottom());
    }
    return area;
}

// Shrinks the control's font in quarter points, the least that lets its caption
// fit; its geometry stays as the layout gives it.
void shrinkToFit(QPushButton* button)
{
    const QRect area = captionArea(button);
    const QString key = fitKey(button, button->text(), area, Qt::AlignCenter, false);
    shrinkUntil(button, key, [&](const QFont& font) {
        return captionFits(font, button, button->text(), area, Qt::AlignCenter, false);
    });
}

void shrinkToFit(QLabel* label)
{
    const QRect area = label->contentsRect();
    const QString key = fitKey(label, label->text(), area, label->alignment(), label->wordWrap());
    shrinkUntil(label, key, [&](const QFont& font) {
        return captionFits(font, label, label->text(), area, label->alignment(), label->wordWrap());
    });
}

bool hasFixedSize(const QWidget* control)
{
    return control->minimumSize() == control->maximumSize();
}

void fitFixedCaptions(QWidget* window)
{
    const auto buttons = window->findChildren<QPushButton*>();
    for (QPushButton* button : buttons) {
        if (hasFixedSize(button) && !button->text().isEmpty()) {
            shrinkToFit(button);
        }
    }
    const auto labels = window->findChildren<QLabel*>();
    for (QLabel* label : labels) {
        if (hasFixedSize(label) && !label->text().isEmpty()) {
            shrinkToFit(label);
        }
    }
}

// A platform theme may replace the application font, and the fonts it gives
// each class of control, at any time, also after start-up; only a font set on
// the control itself stays. Every control of a window without a font of its
// own gets the default face as the window is first shown, message boxes and
// menus included.
class DefaultFaceKeeper final : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Polish && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (widget->isWindow()) {
                keepDefaultFace(widget);
                const auto controls = widget->findChildren<QWidget*>();
                for (QWidget* control : controls) {
                    if (!control->isWindow()) {
                        keepDefaultFace(control);
                    }
                }
                fitFixedCaptions(widget);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static void keepDefaultFace(QWidget* widget)
    {
        if (!widget->testAttribute(Qt::WA_SetFont)) {
            widget->setFont(defaultFont());
        }
    }
};

} // namespace

JapaneseFaces chooseKnownJapaneseFaces(const std::function<bool(const QString&)>& installed)
{
    JapaneseFaces faces;
    faces.gothic = firstInstalled(knownGothicFaces, installed);
    if (faces.gothic.isEmpty()) {
        return {};
    }
    faces.rounded = firstInstalled(knownRoundedFaces, installed);
    if (faces.rounded.isEmpty()) {
        faces.rounded = faces.gothic;
    }
    return faces;
}

JapaneseFaces chooseJapaneseFaces(const QStringList& japaneseFamilies)
{
    if (japaneseFamilies.isEmpty()) {
        return {};
    }
    JapaneseFaces faces;
    faces.gothic = firstOf(japaneseFamilies, {ipaPGothic, notoSansJapanese});
    if (faces.gothic.isEmpty()) {
        const auto gothic =
            std::find_if(japaneseFamilies.begin(), japaneseFamilies.end(), looksGothic);
        faces.gothic = gothic != japaneseFamilies.end() ? *gothic : japaneseFamilies.front();
    }
    faces.rounded = firstOf(japaneseFamilies, {motoyaMaru});
    if (faces.rounded.isEmpty()) {
        const auto rounded =
            std::find_if(japaneseFamilies.begin(), japaneseFamilies.end(), looksRounded);
        faces.rounded = rounded != japaneseFamilies.end() ? *rounded : faces.gothic;
    }
    return faces;
}

void installJapaneseFonts()
{
    // The names of the installed families are a list the font database has
    // from the start; the families with Japanese it finds only by reading
    // every family's fonts (on Windows), and asking for one family by name
    // goes through fontconfig's substitutions each time (on Linux).
    const QStringList families = QFontDatabase::families();
    const auto installed = [&](const QString& family) {
        return families.contains(family, Qt::CaseInsensitive);
    };
    JapaneseFaces faces = chooseKnownJapaneseFaces(installed);
    // A system without Japanese fonts of its own may have the program's,
    // chosen among by their names whatever they are called.
    if (faces.gothic.isEmpty()) {
        faces = chooseJapaneseFaces(platform::addShippedFonts());
    }
    if (faces.gothic.isEmpty()) {
        faces = chooseJapaneseFaces(QFontDatabase::families(QFontDatabase::Japanese));
    }
    chosenFaces() = faces;
    if (faces.gothic.isEmpty()) {
        std::fprintf(stderr,
                     "kadrelo: no installed font has Japanese, so the captions show as boxes; %s\n",
                     platform::missingJapaneseFontAdvice());
    }
    QApplication::setFont(defaultFont());
    qApp->installEventFilter(new DefaultFaceKeeper(qApp));
    QObject::connect(qGuiApp, &QGuiApplication::fontDatabaseChanged, qApp,
                     [] { fittedSizes().clear(); });
}

bool japaneseFontFound()
{
    return !chosenFaces().gothic.isEmpty();
}

void tellWhenNoJapaneseFont(QWidget* window)
{
    if (japaneseFontFound()) {
        return;
    }
    // Plain ASCII: whatever font the system falls back on draws it.
    const QString text =
        QStringLiteral("No font with Japanese characters is installed, so Kadrelo shows its "
                       "captions as boxes.\n\nTo read them, %1.")
            .arg(QString::fromUtf8(platform::missingJapaneseFontAdvice()));
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Kadrelo"), text,
                                QMessageBox::Ok, window);
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    // After the modality, which takes it off: no sizing border on Windows.
    box->setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    box->show();
}

QFont layoutFont(const char* family, qreal pointSize)
{
    // The stand-in by its own name, where one was chosen and the layout's face
    // is not installed under its name.
    const QString layoutFamily = QString::fromUtf8(family);
    const JapaneseFaces& faces = chosenFaces();
    QString name = layoutFamily;
    if (layoutFamily == QString::fromUtf8(gothicFace) && !faces.gothic.isEmpty()) {
        name = faces.gothic;
    } else if (layoutFamily == QString::fromUtf8(roundedFace) && !faces.rounded.isEmpty()) {
        name = faces.rounded;
    }
    QFont font(name);
    font.setPointSizeF(pointSize);
    font.setResolveMask(QFont::AllPropertiesResolved);
    return font;
}

} // namespace kadrelo::ui
