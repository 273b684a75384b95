// The steps of a start that run in the processes made for it
// (ProgramWatch.h): the program's own process and its watcher.
#include "platform/core/system/ProgramWatch.h"

#include "platform/core/files/HeldFolders.h"
#include "platform/core/system/OpenDescriptors.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace {

// Runs in the started program's process, between fork and exec: a session
// of its own, no blocked signals, default handling of every signal, and only
// standard input, output and error handed on.
[[noreturn]] void ExecuteDetached(const char* path, char* const argv[], int pipe) {
    setsid();
    struct sigaction defaults = {};
    defaults.sa_handler = SIG_DFL;
    for (int signal = 1; signal < NSIG; ++signal) {
        if (signal != SIGKILL && signal != SIGSTOP) {
            sigaction(signal, &defaults, nullptr);
        }
    }
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    MarkDescriptorsCloseOnExec(3U);
    execve(path, argv, environ);
    ReportProgramStart(pipe, PROGRAM_FAILED, errno);
    _exit(127);
}

} // namespace

void ReportProgramStart(int pipe, char kind, int value) {
    const PROGRAM_START_REPORT report{kind, value};
    while (write(pipe, &report, sizeof report) < 0 && errno == EINTR) {
    }
}

int ForkProgram(const char* path, char* const argv[], int reports) {
    const pid_t program = fork();
    if (program == 0) {
        ExecuteDetached(path, argv, reports);
    }
    const bool started = program > 0;
    ReportProgramStart(reports, started ? PROGRAM_STARTED : PROGRAM_FAILED,
                       started ? program : errno);
    return program;
}

void WatchProgram(const char* path, char* const argv[], int reports, int ends,
                  WATCHED_FOLDER held) {
    setsid();
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, nullptr); // the caller may have stopped listening
    const pid_t program = ForkProgram(path, argv, reports);
    close(reports); // the start report ends once the program runs
    if (program > 0) {
        int status = 0;
        while (waitpid(program, &status, 0) < 0 && errno == EINTR) {
        }
        // The folder goes with the program; without one it stays the caller's.
        if (held.fd >= 0) {
            RemoveHeldFolder(held.fd, held.path);
        }
        while (ends >= 0 && write(ends, &status, sizeof status) < 0 && errno == EINTR) {
        }
    }
    _exit(0);
}
