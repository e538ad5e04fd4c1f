// One round of what a long session visits: the training window with a judged
// stop and a reset, the instructions window, and a whole game on the main
// window, filed and cleared. The leak test and the memory bench both play it.
#pragma once

#include "ui/controlnames.h"
#include "ui/program.h"

namespace kadrelo::playthrough {

// Player says how a button is clicked, a menu item of the main window chosen
// and timer events delivered; each returns false when it could not be done,
// and the round stops there. mainTicks is the main window's stopped time.
template <class Player> bool visitAndGame(ui::Program& program, Player& player, int mainTicks)
{
    namespace mainWindow = names::mainWindow;
    namespace instructionsWindow = names::instructionsWindow;
    namespace trainingWindow = names::trainingWindow;
    const ui::Form& mainForm = program.mainWindow();
    const ui::Form& instructions = program.instructionsWindow();
    const ui::Form& training = program.trainingWindow();
    return player.click(mainForm, mainWindow::training) &&
           player.click(training, trainingWindow::start) && player.tick(training, 30) &&
           player.click(training, trainingWindow::stop) &&
           // The training count outlives the window.
           player.click(training, trainingWindow::reset) &&
           player.click(training, trainingWindow::endTraining) &&
           player.choose(mainForm, mainWindow::instructionsItem) &&
           player.click(instructions, instructionsWindow::close) &&
           player.click(mainForm, mainWindow::start) && player.tick(mainForm, mainTicks) &&
           player.click(mainForm, mainWindow::stop) && player.click(mainForm, mainWindow::again) &&
           // The list is the one thing meant to grow.
           player.click(mainForm, mainWindow::clearList);
}

} // namespace kadrelo::playthrough
