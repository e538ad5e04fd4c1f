// The controls by their role in the game. The windows name them by kind and
// number, as their layouts do; these are the names a test reads.
#pragma once

namespace kadrelo::test {

namespace form1 {
inline constexpr const char* start = "Command1";
inline constexpr const char* stop = "Command2";
inline constexpr const char* again = "Command3";
inline constexpr const char* clearList = "Command4";
inline constexpr const char* training = "Command5";
inline constexpr const char* timeLabel = "Label1"; // hidden below the client area
inline constexpr const char* shownTime = "Text1";  // the stopped time, after the notice
inline constexpr const char* results = "List1";    // earlier times, newest first
} // namespace form1

namespace form2 {
inline constexpr const char* instructions = "Label1";
inline constexpr const char* close = "Command1";
} // namespace form2

namespace form3 {
inline constexpr const char* start = "Command1";
inline constexpr const char* stop = "Command2";
inline constexpr const char* reset = "Command3";
inline constexpr const char* endTraining = "Command4";
inline constexpr const char* timeLabel = "Label1"; // in plain view
} // namespace form3

} // namespace kadrelo::test
