// The floor for the tick on Windows: a plain Win32 program, no Qt, that keeps
// a 100 ms schedule the way the game's Windows backend does, or the way Qt's
// precise timer does, and is judged as the game judges.
//
//   tickfloor ticks waitable|timesetevent COUNT [LEAD_MS]
//       COUNT ticks; prints how late the window's thread handled each one
//       against start + n * interval (median, worst, mean period).
//   tickfloor judge waitable|timesetevent GAMES [LEAD_MS]
//       a window: a key press starts the count, the next one stops it, and the
//       ticks counted in between are the time judged, as the game judges it;
//       prints each game's judged time and the presses' interval as the window
//       saw them.
//
// waitable: a waitable timer armed for each due time in turn, as below.
// timesetevent: the multimedia timer that Qt's precise timer uses, whose
// callback posts to the window's thread.
#include <windows.h>

#include <mmsystem.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace {

constexpr UINT dueMessage = WM_APP + 1;
constexpr int intervalMs = 100;

// When the timer's own thread saw the latest expiry, before it posted.
volatile LONGLONG signalledAt = 0;

LONGLONG now()
{
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return counter.QuadPart;
}

LONGLONG frequency()
{
    LARGE_INTEGER perSecond;
    QueryPerformanceFrequency(&perSecond);
    return perSecond.QuadPart;
}

double toMs(LONGLONG counts)
{
    return static_cast<double>(counts) * 1000.0 / static_cast<double>(frequency());
}

// Due times start + n * interval on the performance counter; each wait is
// armed as the time left to the next of them, so no lateness adds up.
class Schedule
{
public:
    virtual ~Schedule() = default;
    virtual bool start(HWND window) = 0;
    virtual void stop() = 0;
    // On the window's thread, for each due message; false for a stale one.
    virtual bool expired() = 0;

    [[nodiscard]] LONGLONG dueAt(int n) const
    {
        return started_ + static_cast<LONGLONG>(n) * intervalMs * frequency() / 1000;
    }
    [[nodiscard]] int count() const { return count_; }
    // When the latest tick was handed on, on the window's thread.
    [[nodiscard]] LONGLONG handedOnAt() const { return handedOnAt_; }

protected:
    LONGLONG handedOnAt_ = 0;
    LONGLONG started_ = 0;
    int count_ = 0;
};

// Waits out the rest of a due time whose wake-up came early.
void spinUntil(LONGLONG due)
{
    while (now() < due) {
        YieldProcessor();
    }
}

// A waitable timer, high-resolution where the system grants it. Its wake-ups
// come late by whatever the system's timer and the hop to the window's thread
// add (under Wine, whose server rounds every wait up to a whole millisecond,
// about one): so it is armed that much early, the lead learnt from the latest
// wake-ups, and the window's thread waits out the rest on the performance
// counter. A thread-pool wait on the timer posts to the window's thread, as
// QWinEventNotifier does. LEAD_MS, where given, fixes the lead instead.
class WaitableSchedule final : public Schedule
{
public:
    explicit WaitableSchedule(double leadMs)
        : timer_(CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION,
                                        TIMER_ALL_ACCESS)),
          wait_(CreateThreadpoolWait(&WaitableSchedule::signalled, this, nullptr)),
          highResolution_(timer_ != nullptr), fixedLead_(leadMs >= 0),
          lead_(counts(fixedLead_ ? leadMs : initialLeadMs))
    {
        if (timer_ == nullptr) {
            timer_ = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
        }
    }
    ~WaitableSchedule() override
    {
        stop();
        CloseThreadpoolWait(wait_);
        CloseHandle(timer_);
    }

    [[nodiscard]] bool highResolution() const { return highResolution_; }
    [[nodiscard]] double leadMs() const { return toMs(lead_); }

    bool start(HWND window) override
    {
        window_ = window;
        started_ = now();
        count_ = 0;
        running_ = true;
        return arm();
    }
    void stop() override
    {
        running_ = false;
        CancelWaitableTimer(timer_);
        SetThreadpoolWait(wait_, nullptr, nullptr);
        WaitForThreadpoolWaitCallbacks(wait_, TRUE);
    }
    bool expired() override
    {
        if (!running_) {
            return false;
        }
        learn(now() - armedFor_);
        spinUntil(dueAt(count_ + 1));
        handedOnAt_ = now();
        ++count_;
        arm();
        return true;
    }

private:
    static constexpr double initialLeadMs = 2.0;
    static constexpr double leadMarginMs = 0.25;
    static constexpr double longestLeadMs = 4.0;
    static constexpr int remembered = 10;

    static LONGLONG counts(double ms)
    {
        return static_cast<LONGLONG>(ms * static_cast<double>(frequency()) / 1000.0);
    }

    // The lead: the latest wake-ups' worst lateness and a margin.
    void learn(LONGLONG late)
    {
        recent_[next_] = late;
        next_ = (next_ + 1) % remembered;
        known_ = std::min(known_ + 1, remembered);
        if (fixedLead_ || known_ < remembered) {
            return;
        }
        const LONGLONG worst = *std::max_element(recent_, recent_ + remembered);
        lead_ =
            std::clamp(worst + counts(leadMarginMs), counts(leadMarginMs), counts(longestLeadMs));
    }

    bool arm()
    {
        // Relative, in 100 ns units: a negative due time. At least one unit,
        // since zero would not wait at all for a due time already past.
        armedFor_ = std::max(now(), dueAt(count_ + 1) - lead_);
        LARGE_INTEGER due;
        due.QuadPart = -std::max<LONGLONG>(1, (armedFor_ - now()) * 10'000'000 / frequency());
        if (!SetWaitableTimer(timer_, &due, 0, nullptr, nullptr, FALSE)) {
            return false;
        }
        SetThreadpoolWait(wait_, timer_, nullptr);
        return true;
    }

    static void CALLBACK signalled(PTP_CALLBACK_INSTANCE, void* context, PTP_WAIT, TP_WAIT_RESULT)
    {
        auto* self = static_cast<WaitableSchedule*>(context);
        signalledAt = now();
        PostMessageW(self->window_, dueMessage, 0, 0);
    }

    HANDLE timer_ = nullptr;
    PTP_WAIT wait_ = nullptr;
    HWND window_ = nullptr;
    bool highResolution_ = false;
    bool running_ = false;
    bool fixedLead_;
    LONGLONG lead_ = 0;
    LONGLONG armedFor_ = 0;
    LONGLONG recent_[remembered] = {};
    int next_ = 0;
    int known_ = 0;
};

class MultimediaSchedule final : public Schedule
{
public:
    MultimediaSchedule() { timeBeginPeriod(1); }
    ~MultimediaSchedule() override
    {
        stop();
        timeEndPeriod(1);
    }

    bool start(HWND window) override
    {
        window_ = window;
        started_ = now();
        count_ = 0;
        id_ = timeSetEvent(intervalMs, 1, &MultimediaSchedule::fired,
                           reinterpret_cast<DWORD_PTR>(this),
                           TIME_CALLBACK_FUNCTION | TIME_PERIODIC | TIME_KILL_SYNCHRONOUS);
        return id_ != 0;
    }
    void stop() override
    {
        if (id_ != 0) {
            timeKillEvent(id_);
            id_ = 0;
        }
    }
    bool expired() override
    {
        if (id_ == 0) {
            return false;
        }
        handedOnAt_ = now();
        ++count_;
        return true;
    }

private:
    static void CALLBACK fired(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR)
    {
        signalledAt = now();
        PostMessageW(reinterpret_cast<MultimediaSchedule*>(user)->window_, dueMessage, 0, 0);
    }

    HWND window_ = nullptr;
    MMRESULT id_ = 0;
};

struct Run
{
    Schedule* schedule = nullptr;
    bool judging = false;
    int wanted = 0;
    std::vector<double> lateness;
    std::vector<double> signalLateness;
    LONGLONG pressedAt = 0;
    bool counting = false;
    int games = 0;
    int judgedThree = 0;
};

Run run;

void endGame()
{
    const LONGLONG stoppedAt = now();
    run.schedule->stop();
    run.counting = false;
    const int ticks = run.schedule->count();
    ++run.games;
    run.judgedThree += ticks == 30 ? 1 : 0;
    std::printf("game=%d judged=%d.%d presses_ms=%.3f\n", run.games, ticks / 10, ticks % 10,
                toMs(stoppedAt - run.pressedAt));
    std::fflush(stdout);
    if (run.games == run.wanted) {
        std::printf("judged_3.0=%d of=%d\n", run.judgedThree, run.games);
        PostQuitMessage(0);
    }
}

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case dueMessage:
        if (run.schedule->expired() && !run.judging) {
            const int n = run.schedule->count();
            run.lateness.push_back(toMs(run.schedule->handedOnAt() - run.schedule->dueAt(n)));
            run.signalLateness.push_back(toMs(signalledAt - run.schedule->dueAt(n)));
            if (n == run.wanted) {
                run.schedule->stop();
                PostQuitMessage(0);
            }
        }
        return 0;
    case WM_KEYDOWN:
        if (run.judging && (lParam & (1 << 30)) == 0) {
            if (!run.counting) {
                run.pressedAt = now();
                run.counting = run.schedule->start(window);
            } else {
                endGame();
            }
        }
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

void report()
{
    std::vector<double> sorted = run.lateness;
    std::sort(sorted.begin(), sorted.end());
    if (sorted.empty()) {
        std::puts("ticks=0");
        return;
    }
    const double median = sorted[sorted.size() / 2];
    const double worst = sorted.back();
    const LONGLONG last = run.schedule->dueAt(static_cast<int>(run.lateness.size()));
    const double period = (toMs(last - run.schedule->dueAt(0)) + run.lateness.back()) /
                          static_cast<double>(run.lateness.size());
    std::sort(run.signalLateness.begin(), run.signalLateness.end());
    std::printf("ticks=%zu median_late_ms=%.3f worst_late_ms=%.3f mean_period_ms=%.4f "
                "signalled_median_late_ms=%.3f\n",
                sorted.size(), median, worst, period, run.signalLateness[sorted.size() / 2]);
}

} // namespace

// main's parameters are as the language fixes them.
// cppcheck-suppress constParameter
int main(int argc, char* argv[])
{
    if (argc < 4 || (std::strcmp(argv[1], "ticks") != 0 && std::strcmp(argv[1], "judge") != 0)) {
        std::fputs("usage: tickfloor ticks|judge waitable|timesetevent COUNT [LEAD_MS]\n", stderr);
        return 2;
    }
    run.judging = std::strcmp(argv[1], "judge") == 0;
    run.wanted = std::max(1, std::atoi(argv[3]));
    WaitableSchedule waitable(argc > 4 ? std::atof(argv[4]) : -1.0);
    MultimediaSchedule multimedia;
    if (std::strcmp(argv[2], "timesetevent") == 0) {
        run.schedule = &multimedia;
        std::puts("schedule=timesetevent");
    } else {
        run.schedule = &waitable;
        std::printf("schedule=waitable high_resolution=%d\n", waitable.highResolution() ? 1 : 0);
    }

    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"tickfloor";
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    RegisterClassW(&windowClass);
    HWND window =
        CreateWindowExW(0, L"tickfloor", L"tickfloor", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                        CW_USEDEFAULT, 240, 120, nullptr, nullptr, windowClass.hInstance, nullptr);
    if (run.judging) {
        ShowWindow(window, SW_SHOW);
        SetForegroundWindow(window);
        std::puts("ready");
        std::fflush(stdout);
    } else if (!run.schedule->start(window)) {
        std::fputs("tickfloor: the schedule could not be started\n", stderr);
        return 1;
    }
    // As Qt's event dispatcher waits: alertable, so that completion routines
    // run on this thread.
    MSG message;
    for (bool quit = false; !quit;) {
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                quit = true;
                break;
            }
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        if (!quit) {
            MsgWaitForMultipleObjectsEx(0, nullptr, INFINITE, QS_ALLINPUT,
                                        MWMO_ALERTABLE | MWMO_INPUTAVAILABLE);
        }
    }
    if (!run.judging) {
        report();
    }
    if (run.schedule == &waitable) {
        std::printf("lead_ms=%.3f\n", waitable.leadMs());
    }
    return 0;
}
