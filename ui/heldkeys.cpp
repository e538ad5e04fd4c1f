// Buttons and message boxes deaf to held keys, and the focus that follows the
// game.
#include "keyboard.h"

#include "windowsystem.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QTimer>

namespace kadrelo::ui {

namespace {

struct Release
{
    int key = 0;
    quint64 timestamp = 0;
};

// The last key released on a button or a message box.
Release& lastRelease()
{
    static Release last;
    return last;
}

void noteRelease(const QKeyEvent* key)
{
    lastRelease() = {key->key(), key->timestamp()};
}

// A held key comes as presses marked as repeated, or, on X11 when the platform
// misses the pattern, as pairs of a release and a press that share the very
// same time stamp: no finger lifts and presses again within a millisecond.
// PAIRS says whether such a pair counts. (Events made up in the program itself
// carry no time stamp.)
bool isHeld(const QKeyEvent* key, bool pairs)
{
    const Release& last = lastRelease();
    return key->isAutoRepeat() || (pairs && key->key() == last.key &&
                                   key->timestamp() == last.timestamp && key->timestamp() != 0);
}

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

namespace {

// Lives as long as its box and watches every key event that reaches it.
class HeldKeyFilter final : public QObject
{
public:
    explicit HeldKeyFilter(QWidget* box) : QObject(box), box_(box)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::KeyPress && type != QEvent::KeyRelease) {
            return false;
        }
        const auto* widget = qobject_cast<QWidget*>(watched);
        if (widget == nullptr || widget->window() != box_) {
            return false;
        }
        const auto* key = static_cast<QKeyEvent*>(event);
        if (type == QEvent::KeyRelease) {
            noteRelease(key);
            return false;
        }
        return isHeld(key, true);
    }

private:
    QWidget* box_;
};

} // namespace

void ignoreHeldKeys(QWidget* box)
{
    new HeldKeyFilter(box);
}

} // namespace kadrelo::ui
