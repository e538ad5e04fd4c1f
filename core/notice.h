// A notice is a modal message box: a prompt, a title, one OK button and the
// icon its style code names. The game's judgement and its About message are notices.
#pragma once

#include <string_view>

namespace kadrelo {

enum class NoticeStyle : int {
    Critical = 16,
    Information = 64,
};

struct Notice
{
    std::string_view prompt; // UTF-8; a line feed starts a new line
    std::string_view title;  // UTF-8
    NoticeStyle style{};

    friend bool operator==(const Notice&, const Notice&) = default;
};

// Whoever shows notices. show() returns only once the player has dismissed it.
class Notifier
{
public:
    virtual ~Notifier() = default;
    virtual void show(const Notice& notice) = 0;
};

} // namespace kadrelo
