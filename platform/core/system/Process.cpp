// Starting other programs (Process.h): the program resolved as a shell
// would, started detached through a short-lived child, and watched, where
// asked, by a watcher process of its own.
#include "platform/core/system/Process.h"

#include "platform/core/files/HandOverFolders.h"
#include "platform/core/files/HeldFolders.h"
#include "platform/core/system/LastError.h"
#include "platform/core/system/OpenDescriptors.h"
#include "platform/core/system/ProgramWatch.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <mutex>
#include <thread>

extern char** environ;

namespace {

constexpr LPCSTR kDefaultDesktopOpener = "xdg-open";

std::mutex g_openerLock;
std::string g_opener = kDefaultDesktopOpener;

// The file a program name stands for: names with a '/' as they are, others
// searched in PATH as a shell would. 0 and the path, or the error: ENOENT when
// nothing is found, EACCES when only files that cannot run are.
int ResolveProgram(const std::string& program, std::string& resolved) {
    const auto check = [](const std::string& path) {
        struct stat info;
        if (stat(path.c_str(), &info) != 0) {
            return errno == ENOTDIR ? ENOENT : errno;
        }
        return S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0 ? 0 : EACCES;
    };
    if (program.find('/') != std::string::npos) {
        resolved = program;
        return check(program);
    }
    const char* variable = std::getenv("PATH");
    const std::string path = variable != nullptr ? variable : "/usr/bin:/bin";
    int error = ENOENT;
    for (std::size_t start = 0;;) {
        const std::size_t colon = path.find(':', start);
        const std::string folder = path.substr(start, colon - start);
        const std::string candidate = (folder.empty() ? "." : folder) + "/" + program;
        const int result = check(candidate);
        if (result == 0) {
            resolved = candidate;
            return 0;
        }
        if (result == EACCES) {
            error = EACCES;
        }
        if (colon == std::string::npos) {
            return error;
        }
        start = colon + 1;
    }
}

// Closes every open file but standard input, output and error and the given
// ones (-1 stands for none); safe after fork.
void CloseAllBut(int first, int second, int third) {
    int kept[] = {first, second, third};
    std::sort(std::begin(kept), std::end(kept));
    unsigned next = 3U;
    for (const int fd : kept) {
        if (fd >= static_cast<int>(next)) {
            CloseDescriptorRange(next, static_cast<unsigned>(fd) - 1U);
            next = static_cast<unsigned>(fd) + 1U;
        }
    }
    CloseDescriptorRange(next, ~0U);
}

// The small watcher program, beside this program's executable.
constexpr char kWatcherProgram[] = "skavo-watcher";

// The command that runs the watcher program in place of the forked watcher
// ("skavo-watcher <report pipe> <end pipe> <held folder> <folder path>
// <program path> <argv...>"), made before the fork, since nothing may be
// allocated after it. Empty when nothing is watched (no end pipe, no held
// folder), and when the program is not there: the fork then watches on its
// own.
struct WatcherCommand {
    WatcherCommand(const std::string& path, char* const argv[], int reports, int ends,
                   WATCHED_FOLDER held) {
        if (ends < 0 && held.fd < 0) {
            return;
        }
        std::error_code failure;
        const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", failure);
        const std::string watcher = (self.parent_path() / kWatcherProgram).string();
        if (failure || access(watcher.c_str(), X_OK) != 0) {
            return;
        }
        texts = {watcher,
                 std::to_string(reports),
                 std::to_string(ends),
                 std::to_string(held.fd),
                 held.path != nullptr ? held.path : "",
                 path};
        for (char* const* argument = argv; *argument != nullptr; ++argument) {
            texts.emplace_back(*argument);
        }
        for (std::string& text : texts) {
            arguments.push_back(text.data());
        }
        arguments.push_back(nullptr);
    }

    WatcherCommand(const WatcherCommand&) = delete; // arguments point into texts
    WatcherCommand& operator=(const WatcherCommand&) = delete;

    std::vector<std::string> texts;
    std::vector<char*> arguments; // pointing into texts, null-terminated
};

// Runs in the watcher process between the caller and a watched program. It
// may outlive the caller by far (a browser the opener started, a sibling
// program the user goes on working in), so it holds nothing of the caller
// but its pipes, the folder of a file handed over to the program and its
// standard streams: no display connection, no lock on the caller's
// temporary folder, no log, serial port or other file keeps open for it,
// and, running the watcher program, none of the caller's memory either.
[[noreturn]] void RunWatcher(const WatcherCommand& command, const char* path, char* const argv[],
                             int reports, int ends, WATCHED_FOLDER held) {
    CloseAllBut(reports, ends, held.fd);
    if (!command.arguments.empty()) {
        for (const int handedOn : {reports, ends, held.fd}) {
            if (handedOn >= 0) {
                fcntl(handedOn, F_SETFD, 0); // handed on to the watcher program
            }
        }
        execve(command.arguments[0], command.arguments.data(), environ);
    }
    WatchProgram(path, argv, reports, ends, held);
}

// Starts the program as a grandchild: the child in between ends at once and
// is collected here, and the program, whose parent is then gone, is collected
// by the system when it ends. So nothing of this module waits for the program
// or runs after this returns, and a library that starts a program can be
// unloaded while the program runs. With an end pipe (not -1) or a held
// folder a watcher process stands between that child and the program, waits
// for the program, removes the folder and writes its wait status to the
// pipe. 0 and the process id, or the error.
int StartDetached(const std::string& path, char* const argv[], pid_t& pid, int ends,
                  WATCHED_FOLDER held) {
    int reports[2];
    if (pipe2(reports, O_CLOEXEC) != 0) {
        return errno;
    }
    // Made here: the processes forked below may not allocate.
    const WatcherCommand command(path, argv, reports[1], ends, held);
    const pid_t child = fork();
    if (child == 0) {
        close(reports[0]);
        if (ends < 0 && held.fd < 0) {
            int error = 0;
            const pid_t program = ForkProgram(path.c_str(), argv, error);
            ReportProgramStart(reports[1], program > 0 ? PROGRAM_STARTED : PROGRAM_FAILED,
                               program > 0 ? program : error);
            _exit(0);
        }
        const pid_t watcher = fork();
        if (watcher == 0) {
            RunWatcher(command, path.c_str(), argv, reports[1], ends, held);
        }
        if (watcher < 0) {
            ReportProgramStart(reports[1], PROGRAM_FAILED, errno);
        }
        _exit(0);
    }
    const int forkError = errno;
    close(reports[1]);
    if (child < 0) {
        close(reports[0]);
        return forkError;
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // One report, smaller than a pipe's atomic write, so it arrives whole;
    // the pipe ends without one when the watcher was killed before.
    pid = -1;
    PROGRAM_START_REPORT report{};
    ssize_t got = 0;
    while ((got = read(reports[0], &report, sizeof report)) < 0 && errno == EINTR) {
    }
    close(reports[0]);
    if (got != static_cast<ssize_t>(sizeof report)) {
        return ECHILD;
    }
    if (report.kind != PROGRAM_STARTED) {
        return report.value != 0 ? report.value : ECHILD;
    }
    pid = report.value;
    return 0;
}

// Waits on a thread of its own for the wait status the watcher writes to the
// pipe, then tells whenEnded how the program ended and closes the pipe.
void AwaitProgramEnd(int ends, std::function<void(int)> whenEnded) {
    std::thread([ends, whenEnded = std::move(whenEnded)] {
        int status = 0;
        ssize_t got = 0;
        do {
            got = read(ends, &status, sizeof status);
        } while (got < 0 && errno == EINTR);
        close(ends);
        const bool exited = got == static_cast<ssize_t>(sizeof status) && WIFEXITED(status);
        whenEnded(exited ? WEXITSTATUS(status) : -1);
    }).detach();
}

// StartProgram, with the folder of a file handed over to the program held by
// its watcher (fd -1: none).
BOOL StartWatching(const std::string& program, const std::vector<std::string>& arguments,
                   int* processId, std::function<void(int exitCode)> whenEnded,
                   WATCHED_FOLDER held) {
    std::string path;
    const int missing = program.empty() ? ENOENT : ResolveProgram(program, path);
    if (missing != 0) {
        SetLastError(static_cast<DWORD>(missing));
        return FALSE;
    }
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 2);
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    int ends[2] = {-1, -1};
    if (whenEnded && pipe2(ends, O_CLOEXEC) != 0) {
        SetLastError(static_cast<DWORD>(errno));
        return FALSE;
    }
    pid_t pid = -1;
    const int result = StartDetached(path, argv.data(), pid, ends[1], held);
    if (ends[1] >= 0) {
        close(ends[1]); // the watcher holds the writing end
    }
    if (result != 0) {
        if (ends[0] >= 0) {
            close(ends[0]);
        }
        SetLastError(static_cast<DWORD>(result));
        return FALSE;
    }
    if (whenEnded) {
        AwaitProgramEnd(ends[0], std::move(whenEnded));
    }
    if (processId != nullptr) {
        *processId = pid;
    }
    return TRUE;
}

} // namespace

BOOL StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                  int* processId, std::function<void(int exitCode)> whenEnded) {
    return StartWatching(program, arguments, processId, std::move(whenEnded), {-1, nullptr});
}

BOOL StartProgramWithFile(const std::string& program, const std::string& file, int* processId,
                          std::function<void(int exitCode)> whenEnded) {
    std::string folder;
    const int held = HandOverFolderHandle(file, folder);
    assert(held >= 0 && "the file is one of this copy's hand-over files, not yet handed over");
    if (held < 0) {
        SetLastError(EINVAL);
        return FALSE;
    }
    // The watcher's own hold, beside this copy's.
    const int watcherHold = ShareHeldFolder(held);
    if (watcherHold < 0) {
        SetLastError(static_cast<DWORD>(errno));
        return FALSE;
    }
    const BOOL started = StartWatching(program, {file}, processId, std::move(whenEnded),
                                       {watcherHold, folder.c_str()});
    close(watcherHold); // the watcher has its own copy
    if (started) {
        MarkHandedOver(file);
    }
    return started; // when not, the file stays this copy's
}

BOOL ShowHtmlHelpFile(const std::string& path, std::function<void(BOOL failed)> whenOpenerEnds) {
    std::error_code failure;
    // An absolute path starts with '/', so the opener cannot take it for an option.
    const std::filesystem::path file =
        path.empty() ? std::filesystem::path() : std::filesystem::absolute(path, failure);
    if (path.empty() || failure || !std::filesystem::is_regular_file(file, failure)) {
        SetLastError(ENOENT);
        return FALSE;
    }
    std::string opener;
    {
        std::lock_guard<std::mutex> guard(g_openerLock);
        opener = g_opener;
    }
    std::function<void(int)> whenEnded;
    if (whenOpenerEnds) {
        // An opener that exits with an error found no way to show the file;
        // one ended by a signal was stopped by the user.
        whenEnded = [tell = std::move(whenOpenerEnds)](int exitCode) { tell(exitCode > 0); };
    }
    return StartProgram(opener, {file.string()}, nullptr, std::move(whenEnded));
}

void SetDesktopOpener(LPCSTR program) {
    std::lock_guard<std::mutex> guard(g_openerLock);
    g_opener = program != nullptr ? program : kDefaultDesktopOpener;
}
