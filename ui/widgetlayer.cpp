// Twips, fonts, the interval timer and the label adapter.
#include "widgetlayer.h"

#include "keyboard.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QWidget>

namespace kadrelo::ui {

QRect pixels(const Twips& twips)
{
    return {pixels(twips.left), pixels(twips.top), pixels(twips.width), pixels(twips.height)};
}

QSize clientSize(int widthTwips, int heightTwips)
{
    return {pixels(widthTwips), pixels(heightTwips)};
}

void placeOnScreen(QWidget* window, int leftTwips, int topTwips)
{
    const QScreen* screen = window->screen();
    const QPoint origin = screen != nullptr ? screen->geometry().topLeft() : QPoint{};
    window->move(origin + QPoint{pixels(leftTwips), pixels(topTwips)});
}

void fixClientSize(QWidget* window, int widthTwips, int heightTwips)
{
    window->setFixedSize(clientSize(widthTwips, heightTwips));
}

QString text(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

namespace {

class ConcealedLabelAccessible final : public QAccessibleWidget
{
public:
    explicit ConcealedLabelAccessible(QWidget* label)
        : QAccessibleWidget(label, QAccessible::StaticText)
    {}

    [[nodiscard]] QString text(QAccessible::Text /*kind*/) const override { return {}; }

    [[nodiscard]] QAccessible::State state() const override
    {
        QAccessible::State hidden = QAccessibleWidget::state();
        hidden.invisible = true;
        hidden.offscreen = true;
        hidden.focusable = false;
        return hidden;
    }
};

// Concealed labels, and windows made of plain widgets, which Qt would present
// as nameless fillers: screen readers would not say which window has opened.
QAccessibleInterface* accessibilityFactory(const QString& className, QObject* object)
{
    if (!object->isWidgetType()) {
        return nullptr;
    }
    auto* widget = static_cast<QWidget*>(object);
    if (className == QLatin1String(ConcealedLabel::staticMetaObject.className())) {
        return new ConcealedLabelAccessible(widget);
    }
    if (className == QLatin1String(DialogWindow::staticMetaObject.className())) {
        return new QAccessibleWidget(widget, QAccessible::Dialog);
    }
    if (className == QLatin1String("QWidget") && widget->isWindow()) {
        return new QAccessibleWidget(widget, QAccessible::Window);
    }
    return nullptr;
}

// The platform's own style, with the menu bar reachable by Alt.
class KeyboardMenuStyle final : public QProxyStyle
{
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_MenuBar_AltKeyNavigation) {
            return 1;
        }
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

void installJapaneseFonts()
{
    // IPA P Gothic for the gothic face, Motoya L Maru for the rounded one.
    QFont::insertSubstitutions(QString::fromUtf8(gothicFace), {QStringLiteral("IPAPGothic")});
    QFont::insertSubstitutions(QString::fromUtf8(roundedFace),
                               {QStringLiteral("MotoyaLMaru"), QStringLiteral("IPAPGothic")});
    QApplication::setFont(layoutFont(gothicFace, 9));
}

} // namespace

void installWidgetLayer()
{
    static bool installed = false;
    if (installed) {
        return;
    }
    installed = true;
    installJapaneseFonts();
    // Every window, message boxes included, shows the program icon.
    QApplication::setWindowIcon(programIcon());
    QApplication::setStyle(new KeyboardMenuStyle);
    QAccessible::installFactory(accessibilityFactory);
}

QFont layoutFont(const char* family, qreal pointSize)
{
    QFont font(QString::fromUtf8(family));
    font.setPointSizeF(pointSize);
    return font;
}

QIcon programIcon()
{
    // Pixel art scaled by whole factors without smoothing stays crisp on
    // high-DPI screens and in large task bars.
    const QPixmap art(QStringLiteral(":/kadrelo/kadrelo.xpm"));
    QIcon icon(art);
    for (int factor : {2, 4, 8}) {
        icon.addPixmap(
            art.scaled(art.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    }
    return icon;
}

QPushButton* makeButton(QWidget* parent, const char* name, const char* caption, const Twips& at)
{
    auto* button = new StepButton(QString::fromUtf8(caption), parent);
    button->setObjectName(name);
    place(button, at);
    // Return presses the focused button, as Space does.
    button->setAutoDefault(true);
    return button;
}

QLabel* makeLabel(QWidget* parent, const char* name, const char* caption, const Twips& at,
                  Qt::Alignment alignment)
{
    auto* label = new QLabel(QString::fromUtf8(caption), parent);
    label->setObjectName(name);
    place(label, at);
    label->setAlignment(alignment);
    return label;
}

void place(QWidget* control, const Twips& at)
{
    const QRect geometry = pixels(at);
    control->setFixedSize(geometry.size());
    control->move(geometry.topLeft());
}

void useWindowBackground(QPushButton* button)
{
    QPalette palette = button->palette();
    palette.setColor(QPalette::Button, palette.color(QPalette::Window));
    button->setPalette(palette);
}

void LabelCaption::setCaption(const std::string& caption)
{
    label_->setText(text(caption));
}

std::string LabelCaption::caption() const
{
    return label_->text().toStdString();
}

} // namespace kadrelo::ui
