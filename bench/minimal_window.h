// The yardstick for start-up, memory and idle cost: a minimal Qt program with
// a window of the same kinds of widgets as the main window.
#pragma once

class QWidget;

namespace kadrelo::bench {

QWidget* makeMinimalWindow();

} // namespace kadrelo::bench
