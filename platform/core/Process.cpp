#include "platform/core/Process.h"

#include "platform/core/LastError.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <thread>

extern char** environ;

namespace {

constexpr LPCSTR kDefaultDesktopOpener = "xdg-open";

std::mutex g_openerLock;
std::string g_opener = kDefaultDesktopOpener;

// Collects the program's exit on a thread of its own, so that the program
// does not linger as a zombie and nobody waits for it.
void CollectExit(pid_t pid) {
    try {
        std::thread([pid] {
            int status = 0;
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    } catch (const std::system_error&) {
        // Without a thread the exit is collected when this program ends.
    }
}

// The spawn attributes of a program that runs on its own: a session of its
// own, no blocked signals and default handling of every signal.
class CDetachedSpawn {
public:
    CDetachedSpawn() {
        posix_spawnattr_init(&m_attributes);
        posix_spawn_file_actions_init(&m_actions);
        sigset_t none;
        sigset_t all;
        sigemptyset(&none);
        sigfillset(&all);
        posix_spawnattr_setsigmask(&m_attributes, &none);
        posix_spawnattr_setsigdefault(&m_attributes, &all);
        posix_spawnattr_setflags(&m_attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK |
                                                    POSIX_SPAWN_SETSIGDEF);
        // Only standard input, output and error are handed on.
        posix_spawn_file_actions_addclosefrom_np(&m_actions, 3);
    }
    ~CDetachedSpawn() {
        posix_spawn_file_actions_destroy(&m_actions);
        posix_spawnattr_destroy(&m_attributes);
    }
    CDetachedSpawn(const CDetachedSpawn&) = delete;
    CDetachedSpawn& operator=(const CDetachedSpawn&) = delete;

    int Spawn(pid_t& pid, const std::string& program, char* const argv[]) const {
        const bool searched = program.find('/') == std::string::npos;
        return searched
                   ? posix_spawnp(&pid, program.c_str(), &m_actions, &m_attributes, argv, environ)
                   : posix_spawn(&pid, program.c_str(), &m_actions, &m_attributes, argv, environ);
    }

private:
    posix_spawnattr_t m_attributes;
    posix_spawn_file_actions_t m_actions;
};

} // namespace

BOOL StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                  int* processId) {
    if (program.empty()) {
        SetLastError(ENOENT);
        return FALSE;
    }
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 2);
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int result = CDetachedSpawn().Spawn(pid, program, argv.data());
    if (result != 0) {
        SetLastError(static_cast<DWORD>(result));
        return FALSE;
    }
    CollectExit(pid);
    if (processId != nullptr) {
        *processId = pid;
    }
    return TRUE;
}

BOOL ShowHtmlHelpFile(const std::string& path) {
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
    return StartProgram(opener, {file.string()});
}

void SetDesktopOpener(LPCSTR program) {
    std::lock_guard<std::mutex> guard(g_openerLock);
    g_opener = program != nullptr ? program : kDefaultDesktopOpener;
}
