// The end of a process that is not this one's child (a program started
// detached, its watcher), waited for as an event on a process handle, and
// the parent and the watcher of a process as the kernel records them.
#pragma once

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

// The parent of a process, from the kernel's record of it ("pid (name) state
// ppid ..."; the name may hold spaces and parentheses); -1 when it is gone.
inline int ParentOf(int pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    const std::string stat((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    const std::size_t nameEnd = stat.rfind(')');
    if (nameEnd == std::string::npos) {
        return -1;
    }
    std::istringstream fields(stat.substr(nameEnd + 1));
    std::string state;
    int parent = -1;
    fields >> state >> parent;
    return parent;
}

// The watcher of a program started watched (its parent, running the watcher
// program); -1 when its parent is anything else, such as the system's
// collector of orphans.
inline int WatcherOf(int pid) {
    const int parent = ParentOf(pid);
    std::error_code failure;
    const std::filesystem::path program =
        std::filesystem::read_symlink("/proc/" + std::to_string(parent) + "/exe", failure);
    return parent > 0 && !failure && program.filename() == "skavo-watcher" ? parent : -1;
}

// The processes whose arguments (argv[0] on) match.
inline std::vector<int>
ProcessesWhere(const std::function<bool(const std::vector<std::string>& argv)>& matches) {
    std::vector<int> found;
    std::error_code failure;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", failure)) {
        const std::string pid = entry.path().filename().string();
        if (pid.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        std::ifstream file(entry.path() / "cmdline", std::ios::binary);
        std::vector<std::string> argv;
        for (std::string argument; std::getline(file, argument, '\0');) {
            argv.push_back(argument);
        }
        if (matches(argv)) {
            found.push_back(std::stoi(pid));
        }
    }
    return found;
}

// The watcher programs running for a handed-over file's folder (given its
// path as their fourth argument).
inline std::vector<int> WatchersOfFolder(const std::string& folder) {
    return ProcessesWhere([&folder](const std::vector<std::string>& argv) {
        return argv.size() > 4 && std::filesystem::path(argv[0]).filename() == "skavo-watcher" &&
               argv[4] == folder;
    });
}

// The processes that have the text as one of their arguments (a program
// started with it, or its watcher).
inline std::vector<int> ProcessesWithArgument(const std::string& text) {
    return ProcessesWhere([&text](const std::vector<std::string>& argv) {
        return std::find(argv.begin(), argv.end(), text) != argv.end();
    });
}

class ProcessEnd {
public:
    // How long a wait gives up after.
    static constexpr int kWaitLimitMs = 60000;

    // Takes a handle of the running process.
    explicit ProcessEnd(int pid)
        : m_pid(pid), m_fd(pid > 0 ? static_cast<int>(syscall(SYS_pidfd_open, pid, 0)) : -1) {}
    ~ProcessEnd() {
        if (m_fd >= 0) {
            close(m_fd);
        }
    }
    ProcessEnd(const ProcessEnd&) = delete;
    ProcessEnd& operator=(const ProcessEnd&) = delete;

    // The process ran when the handle was taken.
    bool IsKnown() const { return m_fd >= 0; }
    int Pid() const { return m_pid; }
    // Waits until the process has ended; false after the wait limit.
    bool Wait() const {
        pollfd ended{m_fd, POLLIN, 0};
        int polled;
        while ((polled = poll(&ended, 1, kWaitLimitMs)) < 0 && errno == EINTR) {
        }
        return m_fd >= 0 && polled > 0;
    }
    // Waits until the process has ended and its end was collected by its
    // parent (no zombie is left); false after the wait limit. The handle
    // reports a hang-up once the process is collected (Linux 6.9 on); an
    // older kernel never does, so each short wait on the handle also asks
    // whether the process is still there (an ended, uncollected process
    // still is).
    bool WaitCollected() const {
        if (!Wait()) {
            return false;
        }
        constexpr int kAskEveryMs = 10;
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitLimitMs);
        for (;;) {
            pollfd collected{m_fd, 0, 0};
            const int polled = poll(&collected, 1, kAskEveryMs);
            if ((polled > 0 && (collected.revents & POLLHUP) != 0) ||
                (kill(m_pid, 0) != 0 && errno == ESRCH)) {
                return true;
            }
            if (std::chrono::steady_clock::now() >= deadline) {
                return false;
            }
        }
    }

private:
    int m_pid;
    int m_fd;
};
