// How close the timing windows' ticks come to being due: runs of 3 s and 60 s,
// each timer measured beside the others and on its own.
#pragma once

namespace kadrelo::bench {

// Prints one line of figures per timer and setting. busy keeps another core
// spinning meanwhile.
int ticksMode(int runs30, int runs600, bool busy);

} // namespace kadrelo::bench
