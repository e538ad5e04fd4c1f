// kadrelo_launch PROGRAM [ARGUMENT...]: stamps CLOCK_MONOTONIC the moment
// before it execs PROGRAM, so that PROGRAM can time its start-up from exec to
// its first frame; /proc's start times are only good to a clock tick (10 ms).
#include "launchstamp.h"

#include <unistd.h>

#include <cstdio>
#include <string>

int main(int argc, char* argv[])
{
    if (argc < 2) {
        std::fputs("usage: kadrelo_launch PROGRAM [ARGUMENT...]\n", stderr);
        return 2;
    }
    const std::string stamp = std::to_string(kadrelo::bench::monotonicNs());
    setenv(kadrelo::bench::launchedAtVariable, stamp.c_str(), 1);
    execv(argv[1], argv + 1);
    std::perror("kadrelo_launch");
    return 127;
}
