// Twips, fonts, the interval timer and the label adapter.
#include "widgetlayer.h"

#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimerEvent>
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
    const QPoint origin = screen ? screen->geometry().topLeft() : QPoint{};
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

void installJapaneseFonts()
{
    // IPA P Gothic for the gothic face, Motoya L Maru for the rounded one.
    QFont::insertSubstitutions(QString::fromUtf8(gothicFace), {QStringLiteral("IPAPGothic")});
    QFont::insertSubstitutions(QString::fromUtf8(roundedFace),
                               {QStringLiteral("MotoyaLMaru"), QStringLiteral("IPAPGothic")});
    QApplication::setFont(layoutFont(gothicFace, 9));
}

QFont layoutFont(const char* family, qreal pointSize)
{
    QFont font(QString::fromUtf8(family));
    font.setPointSizeF(pointSize);
    return font;
}

QIcon programIcon()
{
    return QIcon(QStringLiteral(":/kadrelo/kadrelo.xpm"));
}

QPushButton* makeButton(QWidget* parent, const char* name, const char* caption, const Twips& at)
{
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(name);
    button->setGeometry(pixels(at));
    return button;
}

QLabel* makeLabel(QWidget* parent, const char* name, const char* caption, const Twips& at,
                  Qt::Alignment alignment)
{
    auto* label = new QLabel(QString::fromUtf8(caption), parent);
    label->setObjectName(name);
    label->setGeometry(pixels(at));
    label->setAlignment(alignment);
    return label;
}

void useWindowBackground(QPushButton* button)
{
    QPalette palette = button->palette();
    palette.setColor(QPalette::Button, palette.color(QPalette::Window));
    button->setPalette(palette);
}

IntervalTimer::IntervalTimer(QObject* parent) : QObject(parent) {}

void IntervalTimer::setInterval(int milliseconds)
{
    if (milliseconds == interval_) {
        return;
    }
    if (timerId_ != 0) {
        killTimer(timerId_);
        timerId_ = 0;
    }
    interval_ = milliseconds;
    if (interval_ > 0) {
        timerId_ = startTimer(interval_, Qt::PreciseTimer);
    }
}

void IntervalTimer::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == timerId_) {
        emit timer();
    }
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
