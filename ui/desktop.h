// What the windows ask of the desktop beyond their own widgets: notices, the
// beep, and quitting. Tests put a fake in its place.
#pragma once

#include "notice.h"

class QString;
class QStyle;

namespace kadrelo::ui {

class Desktop : public Notifier
{
public:
    // The system's default sound.
    virtual void beep() = 0;
    // Leaves the program's event loop; the windows are gone by then.
    virtual void quit() = 0;
};

// The real thing: message boxes modal to the whole program, QApplication's
// beep, and QCoreApplication's exit.
class QtDesktop final : public Desktop
{
public:
    void show(const Notice& notice) override;
    void beep() override;
    void quit() override;
};

// The width a title bar needs to show a title whole, beside the window icon and
// the three buttons most window managers put there.
[[nodiscard]] int titleBarWidth(const QString& title, const QStyle* style);

} // namespace kadrelo::ui
