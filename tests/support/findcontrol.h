// A window's control found by its name, for the window tests and the bench.
#pragma once

#include "platform/tick/intervaltimer.h"
#include "ui/controlnames.h"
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

// The name of the tick timer of the main window or of the training window,
// whichever the form is.
inline const char* tickTimerName(const ui::Form& form)
{
    const bool training = form.isLoaded() && form.window()->objectName() ==
                                                 QLatin1String(names::trainingWindow::window);
    return training ? names::trainingWindow::tickTimer : names::mainWindow::tickTimer;
}

// The tick timer of a loaded main or training window; null otherwise.
inline platform::IntervalTimer* tickTimer(const ui::Form& form)
{
    return control<platform::IntervalTimer>(form, tickTimerName(form));
}

} // namespace kadrelo::test
