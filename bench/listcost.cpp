// Games and Clear list against the length of the results list.
#include "listcost.h"

#include "driving.h"
#include "ui/controlnames.h"
#include "ui/program.h"
#include "ui/resultslist.h"

#include <QApplication>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace kadrelo::bench {

namespace {

namespace mainWindow = names::mainWindow;

double cpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 != 0 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// Everything the event loop has to do: the delayed item layout, painting, the
// backing store's flush.
void settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// One game as a player plays it: Start, 30 ticks, Stop, Again, the window
// brought up to date after each step.
bool playGame(const ui::Form& main, DirectPlayer& player)
{
    const auto step = [](bool done) {
        settle();
        return done;
    };
    return step(player.click(main, mainWindow::start)) && step(player.tick(main, 30)) &&
           step(player.click(main, mainWindow::stop)) &&
           step(player.click(main, mainWindow::again));
}

} // namespace

int listMode(int games)
{
    SilentDesktop desktop;
    ui::Program program(desktop);
    program.start();
    settle();
    const ui::Form& main = program.mainWindow();
    auto* list = test::control<ui::ResultsList>(main, mainWindow::results);
    if (list == nullptr) {
        std::fputs("kadrelo_bench: the main window has no results list\n", stderr);
        return 1;
    }
    DirectPlayer player;
    for (const int size : {10, 100, 1000, 10000}) {
        std::vector<double> perGame;
        std::vector<double> clears;
        // Clear list is timed once per round, so a few rounds give a median.
        for (int round = 0; round < 5; ++round) {
            player.click(main, mainWindow::clearList);
            settle();
            // The earlier games, filed as Again files them but without playing
            // each one: "3.0" is a time a game can end on.
            for (int i = list->count(); i < size; ++i) {
                list->insertItem(0, QStringLiteral("3.0"));
            }
            settle();
            for (int g = 0; g < games; ++g) {
                const double before = cpuMs();
                if (!playGame(main, player)) {
                    std::fputs("kadrelo_bench: a control of the game is missing\n", stderr);
                    return 1;
                }
                perGame.push_back(cpuMs() - before);
                // Keep the list at its size.
                list->removeItem(list->count() - 1);
                settle();
            }
            const double before = cpuMs();
            player.click(main, mainWindow::clearList);
            settle();
            clears.push_back(cpuMs() - before);
        }
        std::printf("entries=%d game_ms=%.3f clear_ms=%.3f\n", size, median(perGame),
                    median(clears));
        std::fflush(stdout);
    }
    return 0;
}

} // namespace kadrelo::bench
