// Buttons deaf to held keys, and the focus that follows the game.
#include "ui/stepbutton.h"

#include "platform/windowsystem.h"
#include "ui/heldkeys.h"

#include <QKeyEvent>
#include <QTimer>

namespace kadrelo::ui {

namespace {

bool pressesButtons(int key)
{
    return key == Qt::Key_Space || key == Qt::Key_Select || key == Qt::Key_Return ||
           key == Qt::Key_Enter;
}

} // namespace

// Space clicks on its release and ignores repeated presses, but Return and
// Enter click on every press. Only X11's time stamps are the window system's
// own; elsewhere two key events may share a millisecond of the program's clock.
void Button::keyPressEvent(QKeyEvent* event)
{
    if (pressesButtons(event->key()) && isHeld(event, platform::onX11())) {
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void Button::keyReleaseEvent(QKeyEvent* event)
{
    noteRelease(event);
    QPushButton::keyReleaseEvent(event);
}

void StepButton::cycle(std::initializer_list<StepButton*> steps)
{
    StepButton* first = nullptr;
    StepButton* previous = nullptr;
    for (StepButton* step : steps) {
        if (previous != nullptr) {
            previous->nextStep_ = step;
        } else {
            first = step;
        }
        previous = step;
    }
    if (previous != nullptr) {
        previous->nextStep_ = first;
    }
}

StepButton* StepButton::enabledStep()
{
    return isEnabled() ? this : enabledSuccessor();
}

StepButton* StepButton::enabledSuccessor() const
{
    for (StepButton* step = nextStep_; step != nullptr && step != this; step = step->nextStep_) {
        if (step->isEnabled()) {
            return step;
        }
    }
    return nullptr;
}

// Qt calls this for Tab and Shift+Tab, and on the focused button itself when
// it has just been disabled.
bool StepButton::focusNextPrevChild(bool next)
{
    if (isEnabled() || nextStep_ == nullptr) {
        return QPushButton::focusNextPrevChild(next);
    }
    if (StepButton* step = enabledSuccessor()) {
        step->setFocus(Qt::TabFocusReason);
        return true;
    }
    // The focus stays here until the command enables the next step (see
    // changeEvent). Should a command ever leave every step disabled, the
    // focus goes on in tab order once it has returned.
    QTimer::singleShot(0, this, [this] {
        if (window()->focusWidget() == this && !isEnabled()) {
            QPushButton::focusNextPrevChild(true);
        }
    });
    return true;
}

void StepButton::changeEvent(QEvent* event)
{
    QPushButton::changeEvent(event);
    if (event->type() != QEvent::EnabledChange || !isEnabled()) {
        return;
    }
    auto* waiting = qobject_cast<StepButton*>(window()->focusWidget());
    if (waiting != nullptr && !waiting->isEnabled() && waiting->enabledSuccessor() == this) {
        setFocus(Qt::TabFocusReason);
    }
}

} // namespace kadrelo::ui
