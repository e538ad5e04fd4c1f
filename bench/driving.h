// Driving the program with no player: a desktop whose notices and beeps go
// nowhere, and a player that presses controls directly, without Qt Test.
#pragma once

#include "tests/support/findcontrol.h"
#include "ui/desktop.h"
#include "ui/form.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>

namespace kadrelo::bench {

class SilentDesktop final : public ui::Desktop
{
public:
    void show(const Notice& /*notice*/) override {}
    void beep() override {}
    void quit() override { QCoreApplication::quit(); }
};

// Presses buttons and menu items and raises timer events as plain calls. A
// disabled button gives no Click, as for a player.
struct DirectPlayer
{
    static bool click(const ui::Form& form, const char* name)
    {
        auto* button = test::control<QAbstractButton>(form, name);
        if (button != nullptr) {
            button->click();
        }
        return button != nullptr;
    }

    static bool choose(const ui::Form& form, const char* name)
    {
        auto* item = test::control<QAction>(form, name);
        if (item != nullptr) {
            item->trigger();
        }
        return item != nullptr;
    }

    static bool tick(const ui::Form& form, int n)
    {
        auto* timer = test::tickTimer(form);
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
