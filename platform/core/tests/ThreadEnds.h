// The threads this process started itself, and a wait for threads to end,
// on the kernel's record of them: a test that deletes an object (a driver
// library's interface) checks that every thread it had started has ended,
// instead of sleeping a while and hoping a leftover shows. A thread takes the
// name of the thread that starts it, so the threads started by this
// program's own code (and the libraries it loads) carry the process's name;
// those a toolkit started and named itself are left out. A wait gives up
// after a long limit, so that a thread that never ends fails the test
// instead of stopping it.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>

// The name of a thread of this process, or of the process itself (tid 0).
inline std::string ThreadName(int tid) {
    std::ifstream file(tid == 0 ? std::string("/proc/self/comm")
                                : "/proc/self/task/" + std::to_string(tid) + "/comm");
    std::string name;
    std::getline(file, name);
    return name;
}

// The threads of this process that carry its name.
inline std::set<int> OwnThreads() {
    const std::string own = ThreadName(0);
    std::set<int> threads;
    std::error_code failure;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task", failure)) {
        const int tid = std::stoi(entry.path().filename().string());
        if (ThreadName(tid) == own) {
            threads.insert(tid);
        }
    }
    return threads;
}

// The threads of this process that carry its name and are not among those
// it had before.
inline std::set<int> OwnThreadsStartedSince(const std::set<int>& before) {
    std::set<int> started;
    for (const int tid : OwnThreads()) {
        if (before.count(tid) == 0) {
            started.insert(tid);
        }
    }
    return started;
}

// Waits until each of the threads has ended; false after the limit.
inline bool WaitUntilThreadsEnd(const std::set<int>& threads, int limitMs = 60000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    for (const int tid : threads) {
        // A handle on the thread itself (not its process) reports its end.
        const int handle = static_cast<int>(syscall(SYS_pidfd_open, tid, O_EXCL));
        if (handle < 0) {
            if (errno == ESRCH) {
                continue; // ended already
            }
            // A kernel without thread handles (before Linux 6.9): the
            // kernel's list of the threads is looked at until it goes.
            while (std::filesystem::exists("/proc/self/task/" + std::to_string(tid))) {
                if (std::chrono::steady_clock::now() >= deadline) {
                    return false;
                }
                std::this_thread::yield();
            }
            continue;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd ended{handle, POLLIN, 0};
        int polled;
        while ((polled = poll(&ended, 1, static_cast<int>(std::max<long long>(left.count(), 0)))) <
                   0 &&
               errno == EINTR) {
        }
        close(handle);
        if (polled <= 0) {
            return false;
        }
    }
    return true;
}
