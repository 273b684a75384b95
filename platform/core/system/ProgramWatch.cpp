// The steps of a start that run in the processes made for it
// (ProgramWatch.h): the program's own process and its watcher.
#include "platform/core/system/ProgramWatch.h"

#include "platform/core/files/HeldFolders.h"
#include "platform/core/system/OpenDescriptors.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace {

// Runs in the started program's process, between fork and exec: a session
// of its own, no blocked signals, default handling of every signal, and only
// standard input, output and error handed on. When the program cannot be
// executed, the error goes to the pipe.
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
    const int error = errno;
    while (write(pipe, &error, sizeof error) < 0 && errno == EINTR) {
    }
    _exit(127);
}

} // namespace

void ReportProgramStart(int pipe, char kind, int value) {
    const PROGRAM_START_REPORT report{kind, value};
    while (write(pipe, &report, sizeof report) < 0 && errno == EINTR) {
    }
}

int ForkProgram(const char* path, char* const argv[], int& error) {
    // Ends at the program's exec (close-on-exec), or carries the error that
    // stopped it.
    int executed[2];
    if (pipe2(executed, O_CLOEXEC) != 0) {
        error = errno;
        return -1;
    }
    const pid_t program = fork();
    if (program == 0) {
        close(executed[0]);
        ExecuteDetached(path, argv, executed[1]);
    }
    error = errno;
    close(executed[1]);
    if (program < 0) {
        close(executed[0]);
        return -1;
    }
    int failure = 0;
    ssize_t got = 0;
    while ((got = read(executed[0], &failure, sizeof failure)) < 0 && errno == EINTR) {
    }
    close(executed[0]);
    if (got != static_cast<ssize_t>(sizeof failure)) {
        return program;
    }
    int status = 0;
    while (waitpid(program, &status, 0) < 0 && errno == EINTR) {
    }
    error = failure;
    return -1;
}

void WatchProgram(const char* path, char* const argv[], int reports, int ends,
                  WATCHED_FOLDER held) {
    setsid();
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, nullptr); // the caller may have stopped listening
    int error = 0;
    const pid_t program = ForkProgram(path, argv, error);
    if (program > 0 && held.fd >= 0) {
        NoteHeldFolderHolder(held.fd, program);
    }
    ReportProgramStart(reports, program > 0 ? PROGRAM_STARTED : PROGRAM_FAILED,
                       program > 0 ? program : error);
    close(reports); // the start report ends here
    if (program > 0) {
        int status = 0;
        while (waitpid(program, &status, 0) < 0 && errno == EINTR) {
        }
        // The folder goes once the copy that handed it over lets go too.
        if (held.fd >= 0) {
            LeaveHeldFolder(held.fd, held.path);
        }
        while (ends >= 0 && write(ends, &status, sizeof status) < 0 && errno == EINTR) {
        }
    }
    _exit(0);
}
