// The widget layer: what the windows need of Qt before the first is made.
#pragma once

namespace kadrelo::ui {

// Readies Qt for the windows, once per program: the Japanese faces (fonts.h),
// the style and the program icon (appearance.h), and what screen readers are
// told about the windows (accessibility.h).
void installWidgetLayer();

} // namespace kadrelo::ui
