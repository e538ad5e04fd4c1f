// kadrelo_xpresses GAMES INTERVAL_MS [KEY]: on the X display, through XTEST,
// GAMES pairs of presses of KEY (Return unless named) INTERVAL_MS apart, such
// as 3000.6, a second between pairs, after a second to settle. The presses
// reach the server as the clock says, so that a program's judgement of them
// can be checked against a stopwatch it never sees. Prints each pair's
// interval as sent.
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

// Presses and releases the key at the given moment; returns when the server
// has had the press.
void press_at(Display* display, KeyCode key, const struct timespec* at, struct timespec* sent)
{
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, at, nullptr) != 0) {
    }
    XTestFakeKeyEvent(display, key, True, CurrentTime);
    XFlush(display);
    clock_gettime(CLOCK_MONOTONIC, sent);
    XTestFakeKeyEvent(display, key, False, CurrentTime);
    XSync(display, False);
}
} // namespace

int main(int argc, char* argv[])
{
    if (argc < 3) {
        fputs("usage: kadrelo_xpresses GAMES INTERVAL_MS [KEY]\n", stderr);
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
    const KeySym symbol = argc > 3 ? XStringToKeysym(argv[3]) : XK_Return;
    const KeyCode key = XKeysymToKeycode(display, symbol);
    struct timespec at;
    clock_gettime(CLOCK_MONOTONIC, &at);
    for (int game = 1; game <= games; ++game) {
        struct timespec first, second;
        add_ns(&at, 1000000000LL);
        press_at(display, key, &at, &first);
        add_ns(&at, interval_ns);
        press_at(display, key, &at, &second);
        printf("pair=%d sent_ms=%.3f\n", game, ms_between(&first, &second));
        fflush(stdout);
    }
    XCloseDisplay(display);
    return 0;
}
