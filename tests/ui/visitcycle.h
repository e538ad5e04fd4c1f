// One round of what a long session visits: the training window with a judged
// stop and a reset, the instructions window, and a whole game on the main
// window, filed and cleared. The leak test and the memory bench both play it.
#pragma once

#include "program.h"

namespace kadrelo::playthrough {

// Player says how a button is clicked, a menu item of the main window chosen
// and timer events delivered; each returns false when it could not be done,
// and the round stops there. mainTicks is the main window's stopped time.
template <class Player> bool visitAndGame(ui::Program& program, Player& player, int mainTicks)
{
    const ui::Form& form1 = program.form1();
    const ui::Form& form2 = program.form2();
    const ui::Form& form3 = program.form3();
    return player.click(form1, "Command5") && player.click(form3, "Command1") &&
           player.tick(form3, 30) && player.click(form3, "Command2") &&
           player.click(form3, "Command3") && // the training count outlives the window
           player.click(form3, "Command4") && player.choose(form1, "use") &&
           player.click(form2, "Command1") && player.click(form1, "Command1") &&
           player.tick(form1, mainTicks) && player.click(form1, "Command2") &&
           player.click(form1, "Command3") &&
           player.click(form1, "Command4"); // the list is the one thing meant to grow
}

} // namespace kadrelo::playthrough
