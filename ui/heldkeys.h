// Keys held down: the platform repeats their presses, and a held key must
// play one step of the game and dismiss no notice unread.
#pragma once

class QKeyEvent;
class QWidget;

namespace kadrelo::ui {

// Notes a key released on a button or a message box, which the next press is
// compared with.
void noteRelease(const QKeyEvent* key);

// Whether a key press is the platform repeating a key held down. A held key
// comes as presses marked as repeated, or, on X11 when the platform misses the
// pattern, as pairs of a release and a press that share the very same time
// stamp: no finger lifts and presses again within a millisecond. PAIRS says
// whether such a pair counts. (Events made up in the program itself carry no
// time stamp.)
[[nodiscard]] bool isHeld(const QKeyEvent* key, bool pairs);

// Keeps a message box from the key presses that the platform repeats while a
// key is held down, so that a key pressed before the box appeared cannot
// dismiss it unread. A fresh press or a click does.
void ignoreHeldKeys(QWidget* box);

} // namespace kadrelo::ui
