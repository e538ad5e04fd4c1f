// What a game and Clear list cost as the main window's results list grows.
#pragma once

namespace kadrelo::bench {

// Fills the list to each size in turn and plays games on it, the window shown
// and every update painted; prints per size the median CPU time of a game and
// of Clear list. Returns the exit status.
int listMode(int games);

} // namespace kadrelo::bench
