// One round of what a long session visits: the training window with a judged
// stop and a reset, the instructions window, and a whole game on the main
// window, filed and cleared. The leak test and the memory bench both play it.
#pragma once

#include "controlnames.h"
#include "program.h"

namespace kadrelo::playthrough {

// Player says how a button is clicked, a menu item of the main window chosen
// and timer events delivered; each returns false when it could not be done,
// and the round stops there. mainTicks is the main window's stopped time.
template <class Player> bool visitAndGame(ui::Program& program, Player& player, int mainTicks)
{
    namespace form1 = test::form1;
    namespace form2 = test::form2;
    namespace form3 = test::form3;
    const ui::Form& main = program.form1();
    const ui::Form& instructions = program.form2();
    const ui::Form& training = program.form3();
    return player.click(main, form1::training) && player.click(training, form3::start) &&
           player.tick(training, 30) && player.click(training, form3::stop) &&
           player.click(training, form3::reset) && // the training count outlives the window
           player.click(training, form3::endTraining) && player.choose(main, "use") &&
           player.click(instructions, form2::close) && player.click(main, form1::start) &&
           player.tick(main, mainTicks) && player.click(main, form1::stop) &&
           player.click(main, form1::again) &&
           player.click(main, form1::clearList); // the list is the one thing meant to grow
}

} // namespace kadrelo::playthrough
