// The style, the deferred icon, the program icon, the window colours on
// buttons, and the list frame.
#include "ui/appearance.h"

#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>

#include <utility>

// The icon's pixel art as C source; read by QImage itself, it needs none of the
// image-format plugins that loading a file would scan for at start-up.
#include "assets/kadrelo.xpm"

namespace kadrelo::ui {

namespace {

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

// Keeps a button's colours those of the window around it, also when the
// colour scheme changes while the program runs: both colours come from the same
// scheme, so the caption stays readable on any of them.
class WindowColours final : public QObject
{
public:
    explicit WindowColours(QPushButton* button) : QObject(button), button_(button)
    {
        follow();
        button->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == button_ && event->type() == QEvent::PaletteChange) {
            follow();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void follow()
    {
        // Only these two colours are the button's own; the others, and the
        // window colours they copy, follow the scheme.
        const QPalette current = button_->palette();
        QPalette palette;
        palette.setResolveMask(0);
        bool changed = false;
        for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            for (const auto& [role, from] :
                 {std::pair{QPalette::Button, QPalette::Window},
                  std::pair{QPalette::ButtonText, QPalette::WindowText}}) {
                const QColor wanted = current.color(group, from);
                palette.setColor(group, role, wanted);
                changed = changed || current.color(group, role) != wanted;
            }
        }
        if (changed) {
            button_->setPalette(palette);
        }
    }

    QPushButton* button_;
};

// The program icon: its 32-pixel art, the one size a window hands the desktop
// (a title bar or a task switcher wanting more takes the desktop entry's and
// the icon theme's), drawn larger on demand by whole factors without
// smoothing, so that it stays crisp on high-DPI screens.
class PixelArtIcon final : public QIconEngine
{
public:
    explicit PixelArtIcon(QPixmap art) : art_(std::move(art)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        painter->drawPixmap(
            rect, pixmap(rect.size() * painter->device()->devicePixelRatio(), mode, state));
    }
    QSize actualSize(const QSize& size, QIcon::Mode /*mode*/, QIcon::State /*state*/) override
    {
        return art_.size().scaled(size, Qt::KeepAspectRatio);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode /*mode*/, QIcon::State /*state*/) override
    {
        const QSize wanted = art_.size().scaled(size, Qt::KeepAspectRatio);
        if (wanted == art_.size() || wanted.isEmpty()) {
            return art_;
        }
        // Up by whole pixels, down smoothly, where there are too few for the art.
        return art_.scaled(wanted, Qt::IgnoreAspectRatio,
                           wanted.width() > art_.width() ? Qt::FastTransformation
                                                         : Qt::SmoothTransformation);
    }
    QList<QSize> availableSizes(QIcon::Mode /*mode*/, QIcon::State /*state*/) override
    {
        return {art_.size()};
    }
    [[nodiscard]] QIconEngine* clone() const override { return new PixelArtIcon(*this); }

private:
    QPixmap art_;
};

QIcon programIcon()
{
    return QIcon(new PixelArtIcon(QPixmap::fromImage(QImage(kadrelo_xpm))));
}

// One device pixel wide along the device pixels that the control's own rect
// covers, in the colour the style frames lists with.
void drawFrameOnDevicePixels(QPainter& painter, const QRect& control, const QColor& colour)
{
    const QTransform toDevice = painter.deviceTransform();
    const QRectF onDevice = toDevice.mapRect(QRectF(control));
    const int left = qRound(onDevice.left());
    const int top = qRound(onDevice.top());
    const int right = qRound(onDevice.right());
    const int bottom = qRound(onDevice.bottom());
    if (right - left < 2 || bottom - top < 2) {
        return;
    }
    painter.save();
    painter.setWorldTransform(toDevice.inverted(), true);
    painter.fillRect(QRect(left, top, right - left, 1), colour);
    painter.fillRect(QRect(left, bottom - 1, right - left, 1), colour);
    painter.fillRect(QRect(left, top, 1, bottom - top), colour);
    painter.fillRect(QRect(right - 1, top, 1, bottom - top), colour);
    painter.restore();
}

} // namespace

void installAppearance()
{
    // Every window, message boxes included, shows the program icon.
    QApplication::setWindowIcon(programIcon());
    QApplication::setStyle(new KeyboardMenuStyle);
}

void useWindowBackground(QPushButton* button)
{
    new WindowColours(button);
}

FramedList::FramedList(QWidget* parent) : QListView(parent) {}

// The frame in the room the style keeps for it around the contents and the
// scroll bars, in place of the style's own...
bool FramedList::event(QEvent* event)
{
    if (event->type() == QEvent::Paint) {
        QPainter painter(this);
        drawFrameOnDevicePixels(painter, rect(), palette().color(QPalette::Mid));
        return true;
    }
    return QListView::event(event);
}

// ...and over the contents, where rounding gives them one of its pixels.
void FramedList::paintEvent(QPaintEvent* event)
{
    QListView::paintEvent(event);
    QPainter painter(viewport());
    drawFrameOnDevicePixels(painter, rect().translated(-viewport()->pos()),
                            palette().color(QPalette::Mid));
}

} // namespace kadrelo::ui
