// Start-up and the end of the program.
#include "program.h"

namespace kadrelo::ui {

Program::Program(Desktop& desktop) : desktop_(desktop), form1_(*this), form2_(*this), form3_(*this)
{
    for (Form* form :
         {static_cast<Form*>(&form1_), static_cast<Form*>(&form2_), static_cast<Form*>(&form3_)}) {
        connect(form, &Form::unloaded, this, &Program::formUnloaded);
    }
}

void Program::start()
{
    form1_.show();
}

void Program::end()
{
    if (ended_) {
        return;
    }
    ended_ = true;
    form1_.unload();
    form2_.unload();
    form3_.unload();
    desktop_.quit();
}

void Program::formUnloaded()
{
    if (!form1_.isLoaded() && !form2_.isLoaded() && !form3_.isLoaded()) {
        end();
    }
}

} // namespace kadrelo::ui
