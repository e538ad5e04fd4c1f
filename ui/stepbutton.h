// The game's push buttons: a key held down presses one once, and the focus
// follows the game from step to step (Start, Stop, Again).
#pragma once

#include <QPointer>
#include <QPushButton>

#include <initializer_list>

class QKeyEvent;

namespace kadrelo::ui {

// A push button that Space, Return and Enter press once each time the key goes
// down. While a key is held the platform repeats its presses; a repeated press
// never clicks, so a held key plays one step of the game and no more.
class Button : public QPushButton
{
    Q_OBJECT
public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
};

// A push button that may be one step of a cycle (Start, Stop, Again). Qt hands
// the focus of a button that is disabled to the next control in tab order. A
// step button hands it to the next step of its cycle that is enabled instead:
// at once, or, when the command enables that step only afterwards, the moment
// it does, so that no other control takes the focus in between. Outside a
// cycle it is a plain push button.
class StepButton final : public Button
{
    Q_OBJECT
public:
    using Button::Button;

    // Each button's next step is the one after it, and the last one's the first.
    static void cycle(std::initializer_list<StepButton*> steps);

    // The step the game goes on with: this one if it is enabled, otherwise the
    // first enabled one after it, or null when none is.
    [[nodiscard]] StepButton* enabledStep();

protected:
    bool focusNextPrevChild(bool next) override;
    void changeEvent(QEvent* event) override;

private:
    // The first enabled step after this one, or null.
    [[nodiscard]] StepButton* enabledSuccessor() const;

    QPointer<StepButton> nextStep_;
};

} // namespace kadrelo::ui
