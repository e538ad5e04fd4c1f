// The thin layer between the windows and Qt Widgets: twips, controls placed
// from a layout, the Japanese faces, the icon, and the time label as the
// stopwatch sees it. The tick timer has a header of its own.
#pragma once

#include "fonts.h"
#include "stopwatch.h"

#include <QLabel>
#include <QListWidget>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

#include <string_view>

class QIcon;
class QPushButton;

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

// Puts a window's outer frame at a place measured from the top left of its
// screen when the window is first shown, moved the least that keeps the frame
// wholly within the screen's available area. Its size stays as it is.
void placeOnScreen(QWidget* window, int leftTwips, int topTwips);

// Makes a window a secondary window of the main window: transient for it, so
// that window managers keep it above the main window and minimise the two
// together (a child widget would be disabled along with the main window). On
// X11 Qt passes the tie on only for windows of the dialog type. A window
// manager that minimises it on its own anyway, or while the main window is
// hidden, would leave it out of reach: it comes back.
void keepWithMainWindow(QWidget* window, QWidget* mainWindow);

// Where a frame goes when it is moved the least that puts it wholly inside an
// area; a frame larger than the area keeps its top left corner, and with it the
// title bar, inside.
[[nodiscard]] QPoint keptOnScreen(const QRect& frame, const QRect& area);

// Fixes a top-level widget's client size so that the user cannot resize it.
void fixClientSize(QWidget* window, int widthTwips, int heightTwips);

[[nodiscard]] QString text(std::string_view utf8);

// Readies Qt for the windows, once per program: the named faces map onto the
// Japanese fonts installed here and stay on the windows whatever the platform
// theme sets (fonts.h), the menu bar can be reached with Alt and the arrow
// keys (the menus have no access keys), every window shows the program icon,
// concealed labels stay concealed from assistive technology, and windows are
// presented to it as windows.
void installWidgetLayer();

// The program icon, at 32 pixels and scaled up without smoothing.
[[nodiscard]] QIcon programIcon();

// Controls of a layout, named and placed as the layout gives them. The buttons
// are step buttons (keyboard.h), which act as plain ones until put in a cycle.
QPushButton* makeButton(QWidget* parent, const char* name, const char* caption, const Twips& at);
QLabel* makeLabel(QWidget* parent, const char* name, const char* caption, const Twips& at,
                  Qt::Alignment alignment);
// Fixes a control's geometry: a fixed size also spares the window a new layout
// pass each time a caption changes.
void place(QWidget* control, const Twips& at);
// A button drawn in the system's window colour rather than the button colour,
// with the window's text colour on it, following the scheme when it changes.
void useWindowBackground(QPushButton* button);

// A list box whose frame lies on whole device pixels: drawn by the style at a
// fractional scale, an edge of it falls between pixels and is lost under the
// list's contents or outside the control.
class FramedList final : public QListWidget
{
public:
    explicit FramedList(QWidget* parent);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

// A label that the player must not read: it sits outside the client area, and
// screen readers are told it is invisible and given no text.
class ConcealedLabel final : public QLabel
{
    Q_OBJECT
public:
    using QLabel::QLabel;
};

// A window that screen readers present as a dialog: when it opens they read
// its title and the texts of its labels, not only the control with the focus.
class DialogWindow final : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
};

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
