// Twips to pixels, placed controls, and the label the stopwatch writes.
#include "ui/controls.h"

namespace kadrelo::ui {

QRect pixels(const Twips& twips)
{
    // Each value is truncated by itself, so a right edge can fall a pixel short: left 100 and
    // width 100 give 6 + 6 = 12, where 200 twips give 13.
    return {pixels(twips.left), pixels(twips.top), pixels(twips.width), pixels(twips.height)};
}

QSize clientSize(int widthTwips, int heightTwips)
{
    return {pixels(widthTwips), pixels(heightTwips)};
}

void fixClientSize(QWidget* window, int widthTwips, int heightTwips)
{
    window->setFixedSize(clientSize(widthTwips, heightTwips));
}

QString text(std::string_view utf8)
{
    // The view need not end in a null, so its length is passed too.
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

void place(QWidget* control, const Twips& at)
{
    const QRect geometry = pixels(at);
    // Equal minimum and maximum sizes also mark the control for caption shrinking in fonts.cpp.
    control->setFixedSize(geometry.size());
    control->move(geometry.topLeft());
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
