// How the windows look: the style, the program icon, buttons in the window's
// colours, and a list frame on whole device pixels.
#pragma once

#include <QListView>

class QPushButton;

namespace kadrelo::ui {

// The platform's own style with the menu bar reachable by Alt and the arrow
// keys (the menus have no access keys), and the program icon on every window,
// message boxes included.
void installAppearance();

// A button drawn in the system's window colour rather than the button colour,
// with the window's text colour on it, following the scheme when it changes.
void useWindowBackground(QPushButton* button);

// A list box whose frame lies on whole device pixels: drawn by the style at a
// fractional scale, an edge of it falls between pixels and is lost under the
// list's contents or outside the control.
class FramedList : public QListView
{
public:
    explicit FramedList(QWidget* parent);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

} // namespace kadrelo::ui
