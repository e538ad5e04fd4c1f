// What the windows ask of the desktop beyond their own widgets: notices, the
// beep, and quitting. Tests put a fake in its place.
#pragma once

#include "core/notice.h"
#include "platform/bell/bell.h"

namespace kadrelo::ui {

class Desktop : public Notifier
{
public:
    // The system's default sound.
    virtual void beep() = 0;
    // Leaves the program's event loop; the windows are gone by then.
    virtual void quit() = 0;
};

// The real thing: the notice box (noticebox.h), the desktop's bell, and
// QCoreApplication's exit.
class QtDesktop final : public Desktop
{
public:
    void show(const Notice& notice) override;
    // On X11 the X bell, which the desktop turns into its own sound. Wayland
    // has no bell, so there the sound theme's bell goes to the sound server,
    // in a build that can reach it (platform/bell/bell.h).
    void beep() override;
    void quit() override;

private:
    platform::Bell bell_;
};

} // namespace kadrelo::ui
