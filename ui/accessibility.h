// How screen readers see the windows: labels concealed from them, and windows
// presented as windows or as dialogs.
#pragma once

#include <QLabel>
#include <QWidget>

namespace kadrelo::ui {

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

// Presents concealed labels and dialog windows as above, and windows made of
// plain widgets as windows, which Qt would present as nameless fillers.
void installAccessibility();

} // namespace kadrelo::ui
