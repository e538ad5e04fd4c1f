// kadrelo_xpresses GAMES INTERVAL_MS [KEY | X1,Y1 X2,Y2]: on the X display,
// through XTEST, GAMES pairs of presses INTERVAL_MS apart, such as 3000.6, a
// second between pairs, after a second to settle: of KEY (Return unless
// named), or clicks of the first mouse button at the first and the second
// place on the screen (a button clicks as it is let go, 30 ms after each
// press for both). The presses reach the server as the clock says, so that a
// program's judgement of them can be checked against a stopwatch it never
// sees. Prints each pair's interval as sent.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

void add_ns(struct timespec* at, long long ns)
{
    long long total = static_cast<long long>(at->tv_nsec) + ns;
    at->tv_sec += static_cast<time_t>(total / 1000000000LL);
    at->tv_nsec = static_cast<long>(total % 1000000000LL);
}

double ms_between(const struct timespec* from, const struct timespec* to)
{
    return static_cast<double>(to->tv_sec - from->tv_sec) * 1e3 +
           static_cast<double>(to->tv_nsec - from->tv_nsec) / 1e6;
}

// A key, or the first mouse button at a place on the screen.
struct Press
{
    KeyCode key = 0;
    int x = -1;
    int y = -1;
};

void send(Display* display, const Press& press, bool down)
{
    if (press.x < 0) {
        XTestFakeKeyEvent(display, press.key, down ? True : False, CurrentTime);
    } else {
        XTestFakeButtonEvent(display, 1, down ? True : False, CurrentTime);
    }
}

// Presses at the given moment and lets go 30 ms later, as a finger holds a key
// or a button; returns when the server has had both. The pointer is moved to
// its place beforehand.
void press_at(Display* display, const Press& press, const struct timespec* at,
              struct timespec* sent)
{
    if (press.x >= 0) {
        XTestFakeMotionEvent(display, -1, press.x, press.y, CurrentTime);
        XSync(display, False);
    }
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, at, nullptr) != 0) {
    }
    send(display, press, true);
    XFlush(display);
    clock_gettime(CLOCK_MONOTONIC, sent);
    const timespec held{0, 30'000'000};
    nanosleep(&held, nullptr);
    send(display, press, false);
    XSync(display, False);
}

bool place(const char* text, Press& press)
{
    return std::sscanf(text, "%d,%d", &press.x, &press.y) == 2 && press.x >= 0 && press.y >= 0;
}
} // namespace

int main(int argc, char* argv[])
{
    if (argc < 3) {
        fputs("usage: kadrelo_xpresses GAMES INTERVAL_MS [KEY | X1,Y1 X2,Y2]\n", stderr);
        return 2;
    }
    const int games = atoi(argv[1]);
    const long long interval_ns = static_cast<long long>(std::atof(argv[2]) * 1e6);
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        fputs("kadrelo_xpresses: cannot open the display\n", stderr);
        return 1;
    }
    int event_base, error_base, major, minor;
    if (XTestQueryExtension(display, &event_base, &error_base, &major, &minor) == False) {
        fputs("kadrelo_xpresses: the display has no XTEST\n", stderr);
        return 1;
    }
    Press first_press;
    Press second_press;
    if (argc > 4) {
        if (!place(argv[3], first_press) || !place(argv[4], second_press)) {
            fputs("kadrelo_xpresses: places are X,Y on the screen\n", stderr);
            return 2;
        }
    } else {
        const KeySym symbol = argc > 3 ? XStringToKeysym(argv[3]) : XK_Return;
        first_press.key = second_press.key = XKeysymToKeycode(display, symbol);
    }
    struct timespec at;
    clock_gettime(CLOCK_MONOTONIC, &at);
    for (int game = 1; game <= games; ++game) {
        struct timespec first, second;
        add_ns(&at, 1000000000LL);
        press_at(display, first_press, &at, &first);
        add_ns(&at, interval_ns);
        press_at(display, second_press, &at, &second);
        printf("pair=%d sent_ms=%.3f\n", game, ms_between(&first, &second));
        fflush(stdout);
    }
    XCloseDisplay(display);
    return 0;
}
