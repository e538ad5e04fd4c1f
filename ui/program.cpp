// Start-up and the end of the program.
#include "ui/program.h"

namespace kadrelo::ui {

Program::Program(Desktop& desktop)
    : desktop_(desktop), mainWindow_(*this), instructionsWindow_(*this), trainingWindow_(*this)
{
    // The casts give the list one element type, as the three windows are of different classes.
    for (Form* form : {static_cast<Form*>(&mainWindow_), static_cast<Form*>(&instructionsWindow_),
                       static_cast<Form*>(&trainingWindow_)}) {
        connect(form, &Form::unloaded, this, &Program::formUnloaded);
    }
}

void Program::start()
{
    mainWindow_.show();
}

void Program::end()
{
    if (ended_) {
        return;
    }
    // Set before the unloads: one that leaves no window loaded can come back here through
    // formUnloaded, and must find the flag up.
    ended_ = true;
    mainWindow_.unload();
    instructionsWindow_.unload();
    trainingWindow_.unload();
    desktop_.quit();
}

void Program::formUnloaded()
{
    // Loaded, not visible, is what counts: End training unloads its own window before it shows the
    // main one again.
    if (!mainWindow_.isLoaded() && !instructionsWindow_.isLoaded() && !trainingWindow_.isLoaded()) {
        end();
    }
}

} // namespace kadrelo::ui
