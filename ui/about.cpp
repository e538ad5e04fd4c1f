// The instructions and the About message, with the one credit both show.
#include "ui/about.h"

#include "ui/version.h"

namespace kadrelo::ui {

namespace {

// Short enough to fit the instructions window after its indent at 20.25 pt.
constexpr const char* credit = "Kadrelo制作";

// Leading spaces are part of the design: ideographic spaces (U+3000) and plain
// spaces (U+0020) are kept apart on purpose.
constexpr const char* instructionsCreditIndent = "\u3000\u3000\u3000\u3000\u3000\u3000\u3000";
constexpr const char* aboutVersionIndent = "     \u3000\u3000\u3000    ";
constexpr const char* aboutCreditIndent = "\u3000\u3000\u3000\u3000\u3000";

const std::string& aboutPrompt()
{
    static const std::string prompt = std::string("Kadrelo-ぴったし3秒当てましょう-\n") +
                                      aboutVersionIndent + "ver" + displayVersion + "\n" +
                                      aboutCreditIndent + credit;
    return prompt;
}

} // namespace

QString instructionsText()
{
    return QString::fromUtf8("スタートを押し3秒たったら\n"
                             "ストップを押してください\n"
                             "トレーニングモードで3秒の感覚に慣れましょう\n"
                             "ただそれだけです\n") +
           QString::fromUtf8(instructionsCreditIndent) + QString::fromUtf8(credit);
}

Notice aboutNotice()
{
    return {aboutPrompt(), "バージョン情報", NoticeStyle::Information};
}

} // namespace kadrelo::ui
