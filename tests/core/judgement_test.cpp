// The judgement table: which time texts earn which notice.
#include "core/judgement.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using kadrelo::Notice;
using kadrelo::NoticeStyle;

// Records the notices instead of showing them.
class RecordingNotifier final : public kadrelo::Notifier
{
public:
    void show(const Notice& notice) override
    {
        shown.push_back({std::string(notice.prompt), std::string(notice.title), notice.style});
    }

    struct Shown
    {
        std::string prompt;
        std::string title;
        NoticeStyle style;
    };
    std::vector<Shown> shown;
};

// A test name from a time text: its digits, or "empty".
std::string digitsOf(const char* text)
{
    std::string digits;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c >= '0' && *c <= '9') {
            digits += *c;
        }
    }
    return digits.empty() ? "empty" : digits;
}

struct JudgedCase
{
    const char* timeText;
    const char* prompt;
    const char* title;
    NoticeStyle style;
};

void PrintTo(const JudgedCase& c, std::ostream* out)
{
    *out << '"' << c.timeText << '"';
}

class JudgedTimeTest : public testing::TestWithParam<JudgedCase>
{
};

// The three judged texts show exactly one notice each, with its own texts and icon.
TEST_P(JudgedTimeTest, showsItsNoticeOnce)
{
    const JudgedCase& c = GetParam();
    RecordingNotifier notifier;
    kadrelo::judge(c.timeText, notifier);
    ASSERT_EQ(notifier.shown.size(), 1U);
    EXPECT_EQ(notifier.shown[0].prompt, c.prompt);
    EXPECT_EQ(notifier.shown[0].title, c.title);
    EXPECT_EQ(notifier.shown[0].style, c.style);
}

INSTANTIATE_TEST_SUITE_P(
    Table, JudgedTimeTest,
    testing::Values(
        // "いいですねー！！" / "おめでとうございます", spelled out by code point
        JudgedCase{"0:00:03:0", "\u3044\u3044\u3067\u3059\u306d\u30fc\uff01\uff01",
                   "\u304a\u3081\u3067\u3068\u3046\u3054\u3056\u3044\u307e\u3059",
                   NoticeStyle::Information},
        // "あーおしい・・・" / "ざんねんでした"
        JudgedCase{"0:00:02:9", "\u3042\u30fc\u304a\u3057\u3044\u30fb\u30fb\u30fb",
                   "\u3056\u3093\u306d\u3093\u3067\u3057\u305f", NoticeStyle::Critical},
        JudgedCase{"0:00:03:1", "\u3042\u30fc\u304a\u3057\u3044\u30fb\u30fb\u30fb",
                   "\u3056\u3093\u306d\u3093\u3067\u3057\u305f", NoticeStyle::Critical}),
    [](const testing::TestParamInfo<JudgedCase>& row) { return digitsOf(row.param.timeText); });

class UnjudgedTimeTest : public testing::TestWithParam<const char*>
{
};

// Every other text passes without comment: only whole, exact texts of the
// first minute match.
TEST_P(UnjudgedTimeTest, showsNothing)
{
    RecordingNotifier notifier;
    kadrelo::judge(GetParam(), notifier);
    EXPECT_TRUE(notifier.shown.empty());
    EXPECT_FALSE(kadrelo::judgement(GetParam()).has_value());
}

INSTANTIATE_TEST_SUITE_P(Table, UnjudgedTimeTest,
                         testing::Values("0:00:02:8", "0:00:03:2", "", "1:00:03:0", "0:00:03:0 ",
                                         " 0:00:03:0", "0:00:03", "00:00:03:0", "0:00:13:0",
                                         "10:00:02:9"),
                         [](const testing::TestParamInfo<const char*>& row) {
                             return std::to_string(row.index) + "_" + digitsOf(row.param);
                         });

} // namespace
