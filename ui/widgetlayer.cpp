// Twips, fonts, the icon, the style and accessibility set-up, and the label adapter.
#include "widgetlayer.h"

#include "keyboard.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QIconEngine>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QWidget>

// The icon's pixel art as C source; read by QImage itself, it needs none of the
// image-format plugins that loading a file would scan for at start-up.
#include "kadrelo.xpm"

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

// A standard icon of the style, read only when it is first drawn or measured.
class DeferredStandardIcon final : public QIconEngine
{
public:
    DeferredStandardIcon(const QProxyStyle* style, QStyle::StandardPixmap which)
        : style_(style), which_(which)
    {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    [[nodiscard]] QIconEngine* clone() const override { return new DeferredStandardIcon(*this); }

private:
    const QIcon& icon()
    {
        if (!read_) {
            read_ = true;
            if (style_ != nullptr) {
                icon_ = style_->QProxyStyle::standardIcon(which_, nullptr, nullptr);
            }
        }
        return icon_;
    }

    QPointer<const QProxyStyle> style_;
    QStyle::StandardPixmap which_;
    bool read_ = false;
    QIcon icon_;
};

// The platform's own style, with the menu bar reachable by Alt. Every menu bar
// asks for the chevron it shows when its menus do not fit; reading that image
// scans all the image-format plugins, so it is left until it is drawn, which a
// bar of two menus never needs.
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

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option,
                       const QWidget* widget) const override
    {
        if (which == SP_ToolBarHorizontalExtensionButton ||
            which == SP_ToolBarVerticalExtensionButton) {
            return QIcon(new DeferredStandardIcon(this, which));
        }
        return QProxyStyle::standardIcon(which, option, widget);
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
    const QPixmap art = QPixmap::fromImage(QImage(kadrelo_xpm));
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
