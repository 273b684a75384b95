// The watcher of a program started with an end pipe (StartProgram,
// platform/core/system/Process.cpp), run in place of the copy of the caller
// that the start forks, so that a watcher which outlives its caller (the
// desktop's opener runs as long as its browser) holds none of the caller's
// memory. Started only by StartProgram:
//   skavo-watcher <report pipe> <end pipe> <program path> <argv[0]> [argv[1]...]
// with the two pipes open under the given numbers. It starts the program,
// reports its process id (or the error) on the report pipe, waits for it
// and writes its wait status to the end pipe.
#include "platform/core/system/ProgramWatch.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

// The open file number the text gives; -1 when it gives none.
int PipeNumber(const char* text) {
    char* end = nullptr;
    errno = 0;
    const long number = std::strtol(text, &end, 10);
    return end != text && *end == '\0' && errno == 0 && number >= 0 && number < 65536
               ? static_cast<int>(number)
               : -1;
}

} // namespace

int main(int argc, char* argv[]) {
    const int reports = argc >= 5 ? PipeNumber(argv[1]) : -1;
    const int ends = argc >= 5 ? PipeNumber(argv[2]) : -1;
    if (reports < 0 || ends < 0) {
        std::fprintf(stderr, "skavo-watcher is started by the program to watch another one.\n");
        return 2;
    }
    WatchProgram(argv[3], argv + 4, reports, ends);
}
