// The names that tests and accessibility tools find each window, control and
// menu item by; the windows give them as they make each one.
#pragma once

namespace kadrelo::names {

namespace mainWindow {
inline constexpr const char* window = "Form1";
inline constexpr const char* client = "client"; // the fixed client area under the menu bar
inline constexpr const char* start = "Command1";
inline constexpr const char* stop = "Command2";
inline constexpr const char* again = "Command3";
inline constexpr const char* clearList = "Command4";
inline constexpr const char* training = "Command5";
inline constexpr const char* timeLabel = "Label1"; // hidden below the client area
inline constexpr const char* timesSoFarCaption = "Label2";
inline constexpr const char* currentTimeCaption = "Label3";
inline constexpr const char* doNotMaximise = "Label4"; // hidden too
inline constexpr const char* shownTime = "Text1";      // the stopped time, after the notice
inline constexpr const char* results = "List1";        // earlier times, newest first
inline constexpr const char* tickTimer = "Timer1";

inline constexpr const char* menu = "menu";
inline constexpr const char* startItem = "start";
inline constexpr const char* stopItem = "stop";
inline constexpr const char* againItem = "mone";
inline constexpr const char* clearListItem = "clear";
inline constexpr const char* menuSeparator = "line";
inline constexpr const char* trainingItem = "practice";
inline constexpr const char* exitItem = "end";
inline constexpr const char* helpMenu = "help";
inline constexpr const char* instructionsItem = "use";
inline constexpr const char* helpSeparator = "l";
inline constexpr const char* aboutItem = "ver";
} // namespace mainWindow

namespace instructionsWindow {
inline constexpr const char* window = "Form2";
inline constexpr const char* instructions = "Label1";
inline constexpr const char* close = "Command1";
} // namespace instructionsWindow

namespace trainingWindow {
inline constexpr const char* window = "Form3";
inline constexpr const char* start = "Command1";
inline constexpr const char* stop = "Command2";
inline constexpr const char* reset = "Command3";
inline constexpr const char* endTraining = "Command4";
inline constexpr const char* timeLabel = "Label1"; // in plain view
inline constexpr const char* timeCaption = "Label2";
inline constexpr const char* tickTimer = "Timer1";
} // namespace trainingWindow

namespace noticeBox {
inline constexpr const char* window = "notice"; // a judgement, or About
} // namespace noticeBox

} // namespace kadrelo::names
