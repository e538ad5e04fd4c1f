// kadrelo_launch PROGRAM [ARGUMENT...]: stamps the monotonic clock the moment
// before it starts PROGRAM, so that PROGRAM can time its start-up from then to
// its first frame. On Linux it execs PROGRAM (/proc's start times are only
// good to a clock tick, 10 ms); on Windows it creates PROGRAM's process, as a
// desktop shell starts a program, waits for it and returns its exit status.
#include "launchstamp.h"

#include <cstdio>
#include <string>

#ifdef _WIN32

namespace {

// The launcher's own command line without its first word: PROGRAM and its
// arguments quoted as they came.
wchar_t* afterFirstWord(wchar_t* line)
{
    bool quoted = false;
    for (; *line != L'\0'; ++line) {
        if (*line == L'"') {
            quoted = !quoted;
        } else if (!quoted && (*line == L' ' || *line == L'\t')) {
            break;
        }
    }
    while (*line == L' ' || *line == L'\t') {
        ++line;
    }
    return line;
}

} // namespace

int main(int argc, char* /*argv*/[])
{
    if (argc < 2) {
        std::fputs("usage: kadrelo_launch PROGRAM [ARGUMENT...]\n", stderr);
        return 2;
    }
    std::wstring command = afterFirstWord(GetCommandLineW());
    // The program's standard output is the launcher's, for the figures it prints.
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process{};
    const std::string stamp = std::to_string(kadrelo::bench::monotonicNs());
    SetEnvironmentVariableA(kadrelo::bench::launchedAtVariable, stamp.c_str());
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                        &startup, &process)) {
        std::fprintf(stderr, "kadrelo_launch: cannot start the program (error %lu)\n",
                     GetLastError());
        return 127;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 1;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<int>(status);
}

#else

#include <unistd.h>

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

#endif
