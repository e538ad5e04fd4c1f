// A window's control found by its name, for the window tests and the bench.
#pragma once

#include "ui/form.h"

#include <QString>
#include <QWidget>

namespace kadrelo::test {

// The control of a loaded window with the name; null when the window is not
// loaded or has no such control.
template <class T> T* control(const ui::Form& form, const char* name)
{
    if (!form.isLoaded()) {
        return nullptr;
    }
    return form.window()->findChild<T*>(QString::fromLatin1(name));
}

} // namespace kadrelo::test
