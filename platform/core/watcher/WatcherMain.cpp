// The watcher of a program started with an end pipe or with a handed-over
// file (StartProgram, StartProgramWithFile; platform/core/system/Process.cpp),
// run in place of the copy of the caller that the start forks, so that a
// watcher which outlives its caller (the desktop's opener runs as long as its
// browser, a sibling program as long as the user works in it) holds none of
// the caller's memory. Started only by those starts:
//   skavo-watcher <report pipe> <end pipe> <held folder> <folder path>
//                 <program path> <argv[0]> [argv[1]...]
// with the pipes and the held folder open under the given numbers (-1 for
// no end pipe or no folder, whose path is then empty). It starts the
// program, notes it in the held folder, reports its process id (or the
// error) on the report pipe, waits for it, lets go of the held folder
// (removing it when the handing copy has let go too) and writes its wait
// status to the end pipe.
#include "platform/core/system/ProgramWatch.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The open file number the text gives, -1 for "-1"; -2 when it gives none.
int HandleNumber(const char* text) {
    if (std::strcmp(text, "-1") == 0) {
        return -1;
    }
    char* end = nullptr;
    errno = 0;
    const long number = std::strtol(text, &end, 10);
    return end != text && *end == '\0' && errno == 0 && number >= 0 && number < 65536
               ? static_cast<int>(number)
               : -2;
}

} // namespace

int main(int argc, char* argv[]) {
    constexpr int kFirstProgramArgument = 5;
    const bool complete = argc > kFirstProgramArgument + 1;
    const int reports = complete ? HandleNumber(argv[1]) : -2;
    const int ends = complete ? HandleNumber(argv[2]) : -2;
    const WATCHED_FOLDER held{complete ? HandleNumber(argv[3]) : -2, complete ? argv[4] : ""};
    if (reports < 0 || ends < -1 || held.fd < -1 || (held.fd >= 0) != (held.path[0] != '\0')) {
        std::fprintf(stderr, "skavo-watcher is started by the program to watch another one.\n");
        return 2;
    }
    WatchProgram(argv[kFirstProgramArgument], argv + kFirstProgramArgument + 1, reports, ends,
                 held);
}
