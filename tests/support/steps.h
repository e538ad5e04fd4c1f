// What a test does on a window, one step at a time: a button clicked, a menu
// item chosen, or the running timer's events delivered. Steps are values, so a
// data table can hold them in a column.
#pragma once

#include <QList>
#include <QMetaType>

#include <cstdint>

namespace kadrelo::test {

struct Step
{
    enum class Kind : std::uint8_t { Click, MenuItem, Ticks };

    Kind kind = Kind::Click;
    const char* name = nullptr; // the button or menu item (ui/controlnames.h)
    int count = 0;              // the timer events, for Ticks
};

using Steps = QList<Step>;

// A mouse click on the button.
constexpr Step click(const char* button)
{
    return {Step::Kind::Click, button, 0};
}

// The menu item chosen.
constexpr Step menuItem(const char* item)
{
    return {Step::Kind::MenuItem, item, 0};
}

// n events of the window's running timer, delivered without waiting for them.
constexpr Step ticks(int n)
{
    return {Step::Kind::Ticks, nullptr, n};
}

} // namespace kadrelo::test

Q_DECLARE_METATYPE(kadrelo::test::Step)
