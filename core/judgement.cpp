// The table of judged times.
#include "judgement.h"

#include <array>

namespace kadrelo {

namespace {

constexpr Notice congratulation{"いいですねー！！", "おめでとうございます",
                                NoticeStyle::Information};
constexpr Notice nearMiss{"あーおしい・・・", "ざんねんでした", NoticeStyle::Critical};

struct JudgedTime
{
    std::string_view timeText;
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
    for (const JudgedTime& row : judgedTimes) {
        if (row.timeText == timeLabelText) {
            return row.notice;
        }
    }
    return std::nullopt;
}

void judge(std::string_view timeLabelText, Notifier& notifier)
{
    if (const auto notice = judgement(timeLabelText)) {
        notifier.show(*notice);
    }
}

} // namespace kadrelo
