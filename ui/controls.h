// Controls placed from a layout measured in twips: the unit, the makers of
// buttons and labels, the client size, and a label as the stopwatch sees it.
#pragma once

#include "core/stopwatch.h"
#include "ui/stepbutton.h"

#include <QLabel>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

#include <string>
#include <string_view>

namespace kadrelo::ui {

// Layouts are measured in twips, 1/1440 inch; 15 twips make one logical pixel
// at 96 dots per inch, and Qt's high-DPI scaling takes it from there.
constexpr int twipsPerPixel = 15;

struct Twips
{
    int left;
    int top;
    int width;
    int height;
};

[[nodiscard]] constexpr int pixels(int twips)
{
    return twips / twipsPerPixel;
}
[[nodiscard]] QRect pixels(const Twips& twips);
[[nodiscard]] QSize clientSize(int widthTwips, int heightTwips);

// Fixes a top-level widget's client size so that the user cannot resize it.
void fixClientSize(QWidget* window, int widthTwips, int heightTwips);

[[nodiscard]] QString text(std::string_view utf8);

// Fixes a control's geometry: a fixed size also spares the window a new layout
// pass each time a caption changes.
void place(QWidget* control, const Twips& at);

// A button of a layout, named and placed as the layout gives it. Return presses
// it when it has the focus, as Space does, and a key held down presses it once
// (stepbutton.h). A kind of button of its own, such as a step button, is asked
// for by name.
template <class Kind = Button>
Kind* makeButton(QWidget* parent, const char* name, const char* caption, const Twips& at)
{
    auto* button = new Kind(QString::fromUtf8(caption), parent);
    button->setObjectName(name);
    place(button, at);
    button->setAutoDefault(true);
    return button;
}

// A label of a layout, named, placed and aligned as the layout gives it; a kind
// of label of its own, such as a concealed one (accessibility.h), by name.
template <class Label = QLabel>
Label* makeLabel(QWidget* parent, const char* name, const char* caption, const Twips& at,
                 Qt::Alignment alignment)
{
    auto* label = new Label(QString::fromUtf8(caption), parent);
    label->setObjectName(name);
    place(label, at);
    label->setAlignment(alignment);
    return label;
}

// A QLabel's caption as the stopwatch writes and reads it.
class LabelCaption final : public TimeLabel
{
public:
    explicit LabelCaption(QLabel* label) : label_(label) {}

    void setCaption(const std::string& caption) override;
    [[nodiscard]] std::string caption() const override;

private:
    QLabel* label_;
};

} // namespace kadrelo::ui
