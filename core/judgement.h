// How a stopped time is judged: an exact three seconds is congratulated, a
// tenth either way is a near miss, and every other time passes without comment.
#pragma once

#include "core/notice.h"

#include <optional>
#include <string_view>

namespace kadrelo {

// The notice that the time text earns, if any. The comparison is exact and
// covers the whole text, minutes included.
[[nodiscard]] std::optional<Notice> judgement(std::string_view timeLabelText);

// Shows the notice that the time text earns and returns after it is dismissed;
// shows nothing for any other time.
void judge(std::string_view timeLabelText, Notifier& notifier);

} // namespace kadrelo
