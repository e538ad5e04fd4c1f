// The thin layer between the windows and Qt Widgets: twips, controls placed
// from a layout, the Japanese faces, the icon, and the time label as the
// stopwatch sees it. The tick timer has a header of its own.
#pragma once

#include "intervaltimer.h"
#include "stopwatch.h"

#include <QLabel>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <string_view>

class QFont;
class QIcon;
class QPushButton;
class QWidget;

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

// The faces the layouts name, with the character set they ask for left to the
// substitutes: both carry Japanese.
inline constexpr const char* gothicFace = "ＭＳ Ｐゴシック";
inline constexpr const char* roundedFace = "HG丸ｺﾞｼｯｸM-PRO";

// Readies Qt for the windows, once per program: the named faces map onto the
// Japanese fonts installed here, the gothic face becomes the default so no
// caption shows as boxes, the menu bar can be reached with Alt and the arrow
// keys (the menus have no access keys), every window shows the program icon,
// and concealed labels stay concealed from assistive technology.
void installWidgetLayer();

[[nodiscard]] QFont layoutFont(const char* family, qreal pointSize);

// The program icon, at 32 pixels and scaled up without smoothing.
[[nodiscard]] QIcon programIcon();

// Controls of a layout, named and placed as the layout gives them.
QPushButton* makeButton(QWidget* parent, const char* name, const char* caption, const Twips& at);
QLabel* makeLabel(QWidget* parent, const char* name, const char* caption, const Twips& at,
                  Qt::Alignment alignment);
// Fixes a control's geometry: a fixed size also spares the window a new layout
// pass each time a caption changes.
void place(QWidget* control, const Twips& at);
// A button drawn in the system's window colour rather than the button colour.
void useWindowBackground(QPushButton* button);

// A label that the player must not read: it sits outside the client area, and
// screen readers are told it is invisible and given no text.
class ConcealedLabel final : public QLabel
{
    Q_OBJECT
public:
    using QLabel::QLabel;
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
