// Whether every caption of another program's dialog is drawn whole: each
// visible button, check box, group box and text of every top-level window with
// the given title, measured in the dialog's font against the room the control
// has. The installer's test runs it under Wine on each page.
//
//   captioncheck.exe TITLE FACE POINTS
//
// FACE and POINTS are the dialog's font: a font handle belongs to the process
// that made it, so the one a control reports cannot be measured with here.
// Message boxes, which lay themselves out, are left out. Prints each caption
// that does not fit and exits with their number; 0 when every caption fits,
// 255 when no window has the title.
#include <windows.h>

#include <cwchar>
#include <string>
#include <vector>

namespace {

// A push button draws its caption inside its two-pixel edge and a pixel of
// focus rectangle on either side; a check box beside its box and a gap; a
// group box's caption between the frame's corners.
constexpr int pushButtonMargin = 3;
constexpr int checkGap = 4;
constexpr int groupBoxMargin = 8;

std::wstring trimmed(const std::wstring& text)
{
    const auto first = text.find_first_not_of(L' ');
    const auto last = text.find_last_not_of(L' ');
    return first == std::wstring::npos ? std::wstring() : text.substr(first, last - first + 1);
}

std::wstring textOf(HWND window)
{
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), int(text.size()))));
    return text;
}

std::wstring classOf(HWND window)
{
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

HFONT dialogFont = nullptr;

// The rectangle the text needs in the dialog's font: one line, or broken into
// lines as wide as width.
SIZE needed(HWND control, const std::wstring& text, int width, UINT format)
{
    HDC dc = GetDC(control);
    HGDIOBJ previous = SelectObject(dc, dialogFont);
    RECT area = {0, 0, width, 0};
    DrawTextW(dc, text.c_str(), int(text.size()), &area, format | DT_CALCRECT);
    SelectObject(dc, previous);
    ReleaseDC(control, dc);
    return {area.right - area.left, area.bottom - area.top};
}

struct Cut
{
    std::wstring what;
    std::wstring text;
    SIZE need;
    SIZE room;
};

void check(HWND control, std::vector<Cut>& cuts)
{
    if (!IsWindowVisible(control)) {
        return;
    }
    const std::wstring text = textOf(control);
    if (text.empty()) {
        return;
    }
    RECT client;
    GetClientRect(control, &client);
    const SIZE room = {client.right, client.bottom};
    const std::wstring kind = classOf(control);
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(control, GWL_STYLE));
    if (_wcsicmp(kind.c_str(), L"Button") == 0) {
        const DWORD type = style & BS_TYPEMASK;
        if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON) {
            const SIZE need = needed(control, text, 0, DT_SINGLELINE);
            if (need.cx > room.cx - 2 * pushButtonMargin || need.cy > room.cy) {
                cuts.push_back({L"button", text, need, room});
            }
        } else if (type == BS_GROUPBOX) {
            const SIZE need = needed(control, text, 0, DT_SINGLELINE);
            if (need.cx > room.cx - 2 * groupBoxMargin) {
                cuts.push_back({L"group box", text, need, room});
            }
        } else if (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_RADIOBUTTON ||
                   type == BS_AUTORADIOBUTTON) {
            const int box = GetSystemMetrics(SM_CXMENUCHECK) + checkGap;
            const SIZE need = needed(control, text, 0, DT_SINGLELINE);
            if (need.cx > room.cx - box || need.cy > room.cy) {
                cuts.push_back({L"check box", text, need, room});
            }
        }
        return;
    }
    if (_wcsicmp(kind.c_str(), L"Static") == 0) {
        const DWORD type = style & SS_TYPEMASK;
        if (type != SS_LEFT && type != SS_CENTER && type != SS_RIGHT && type != SS_LEFTNOWORDWRAP) {
            return; // icons, bitmaps, frames
        }
        const UINT prefix = (style & SS_NOPREFIX) != 0 ? DT_NOPREFIX : 0U;
        const UINT lines = type == SS_LEFTNOWORDWRAP ? DT_SINGLELINE : DT_WORDBREAK;
        const SIZE need = needed(control, text, room.cx, lines | prefix | DT_EXPANDTABS);
        if (need.cx > room.cx || need.cy > room.cy) {
            cuts.push_back({L"text", text, need, room});
        }
    }
}

struct Search
{
    std::wstring title;
    std::vector<HWND> windows;
};

// A message box has no dialog inside it; an installer's window holds its page.
bool holdsPage(HWND window)
{
    return FindWindowExW(window, nullptr, L"#32770", nullptr) != nullptr;
}

BOOL CALLBACK collectWindow(HWND window, LPARAM data)
{
    auto* search = reinterpret_cast<Search*>(data);
    if (IsWindowVisible(window) && trimmed(textOf(window)) == search->title && holdsPage(window)) {
        search->windows.push_back(window);
    }
    return TRUE;
}

BOOL CALLBACK checkChild(HWND control, LPARAM data)
{
    check(control, *reinterpret_cast<std::vector<Cut>*>(data));
    return TRUE;
}

} // namespace

int wmain(int argc, wchar_t* argv[])
{
    if (argc != 4) {
        std::fwprintf(stderr, L"usage: captioncheck.exe TITLE FACE POINTS\n");
        return 255;
    }
    HDC screen = GetDC(nullptr);
    const int height = -MulDiv(_wtoi(argv[3]), GetDeviceCaps(screen, LOGPIXELSY), 72);
    ReleaseDC(nullptr, screen);
    dialogFont = CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             DEFAULT_PITCH, argv[2]);
    Search search{trimmed(argv[1]), {}};
    EnumWindows(collectWindow, reinterpret_cast<LPARAM>(&search));
    if (search.windows.empty()) {
        std::fwprintf(stderr, L"no window titled \"%ls\"\n", search.title.c_str());
        return 255;
    }
    std::vector<Cut> cuts;
    for (HWND window : search.windows) {
        EnumChildWindows(window, checkChild, reinterpret_cast<LPARAM>(&cuts));
    }
    for (const Cut& cut : cuts) {
        // UTF-8, whatever the console's code page.
        const int length =
            WideCharToMultiByte(CP_UTF8, 0, cut.text.c_str(), -1, nullptr, 0, nullptr, nullptr);
        std::string text(static_cast<std::size_t>(length), '\0');
        WideCharToMultiByte(CP_UTF8, 0, cut.text.c_str(), -1, text.data(), length, nullptr,
                            nullptr);
        std::printf("cut %ls \"%s\": needs %ld x %ld, has %ld x %ld\n", cut.what.c_str(),
                    text.c_str(), cut.need.cx, cut.need.cy, cut.room.cx, cut.room.cy);
    }
    std::printf("%zu control(s) of %zu window(s) cut\n", cuts.size(), search.windows.size());
    return int(cuts.size());
}
