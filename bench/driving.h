// Driving the program with no player: a desktop whose notices and beeps go
// nowhere, and a player that presses controls directly, without Qt Test.
#pragma once

#include "desktop.h"
#include "form.h"
#include "intervaltimer.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QString>

namespace kadrelo::bench {

class SilentDesktop final : public ui::Desktop
{
public:
    void show(const Notice& /*notice*/) override {}
    void beep() override {}
    void quit() override { QCoreApplication::quit(); }
};

// A control of a loaded window by its name; null when there is none.
template <class T> T* find(const ui::Form& form, const char* name)
{
    if (!form.isLoaded()) {
        return nullptr;
    }
    return form.window()->findChild<T*>(QString::fromLatin1(name));
}

// Presses buttons and menu items and raises timer events as plain calls. A
// disabled button gives no Click, as for a player.
struct DirectPlayer
{
    static bool click(const ui::Form& form, const char* name)
    {
        auto* button = find<QAbstractButton>(form, name);
        if (button != nullptr) {
            button->click();
        }
        return button != nullptr;
    }

    static bool choose(const ui::Form& form, const char* name)
    {
        auto* item = find<QAction>(form, name);
        if (item != nullptr) {
            item->trigger();
        }
        return item != nullptr;
    }

    static bool tick(const ui::Form& form, int n)
    {
        auto* timer = find<ui::IntervalTimer>(form, "Timer1");
        if (timer == nullptr) {
            return false;
        }
        for (int i = 0; i < n; ++i) {
            Q_EMIT timer->timer();
        }
        return true;
    }
};

} // namespace kadrelo::bench
