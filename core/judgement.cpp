// The table of judged times.
#include "core/judgement.h"

#include <algorithm>
#include <array>

namespace kadrelo {

namespace {

constexpr Notice congratulation{"いいですねー！！", "おめでとうございます",
                                NoticeStyle::Information};
constexpr Notice nearMiss{"あーおしい・・・", "ざんねんでした", NoticeStyle::Critical};

struct JudgedTime
{
    std::string_view timeText;
    // cppcheck-suppress unusedStructMember ; read through find_if below
    Notice notice;
};

// Compared in this order; the first equal text wins.
constexpr std::array judgedTimes{
    JudgedTime{"0:00:03:0", congratulation},
    JudgedTime{"0:00:02:9", nearMiss},
    JudgedTime{"0:00:03:1", nearMiss},
};

} // namespace

std::optional<Notice> judgement(std::string_view timeLabelText)
{
    const auto* row =
        std::find_if(judgedTimes.begin(), judgedTimes.end(),
                     [&](const JudgedTime& r) { return r.timeText == timeLabelText; });
    if (row == judgedTimes.end()) {
        return std::nullopt;
    }
    return row->notice;
}

void judge(std::string_view timeLabelText, Notifier& notifier)
{
    if (const auto notice = judgement(timeLabelText)) {
        notifier.show(*notice);
    }
}

} // namespace kadrelo
