// A thread of a test that waits inside the code under test (a read, a wait
// for room or data), and a wait of the test until that thread is blocked:
// asleep in the kernel, as a thread waiting on a lock, a condition or a file
// is. The test then acts (aborts, frees room) knowing that the thread waits,
// instead of sleeping and hoping it got there. The kernel's record of the
// thread is read until it shows the thread asleep; the wait gives up after
// a long limit, so that a thread that never blocks fails the test instead of
// stopping it.
#pragma once

#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>

class BlockedThread {
public:
    // How long a wait gives up after.
    static constexpr auto kWaitLimit = std::chrono::seconds(60);

    explicit BlockedThread(std::function<void()> body)
        : m_thread([this, body = std::move(body)] {
              m_tid = static_cast<int>(syscall(SYS_gettid));
              body();
              m_bEnded = true;
          }) {}
    ~BlockedThread() { Join(); }
    BlockedThread(const BlockedThread&) = delete;
    BlockedThread& operator=(const BlockedThread&) = delete;

    // Waits until the thread is asleep in the kernel; false when it ended
    // first or after the wait limit.
    bool WaitUntilBlocked() const {
        const auto deadline = std::chrono::steady_clock::now() + kWaitLimit;
        while (std::chrono::steady_clock::now() < deadline) {
            if (m_bEnded) {
                return false;
            }
            const int tid = m_tid;
            if (tid != 0 && IsAsleep(tid)) {
                return true;
            }
            std::this_thread::yield();
        }
        return false;
    }
    void Join() {
        if (m_thread.joinable()) {
            m_thread.join();
        }
    }

private:
    // The state in the kernel's record "tid (name) state ...": S waits
    // interruptibly (locks, conditions, polls), D uninterruptibly.
    static bool IsAsleep(int tid) {
        std::ifstream file("/proc/self/task/" + std::to_string(tid) + "/stat");
        const std::string stat((std::istreambuf_iterator<char>(file)),
                               std::istreambuf_iterator<char>());
        const std::size_t nameEnd = stat.rfind(')');
        if (nameEnd == std::string::npos || nameEnd + 2 >= stat.size()) {
            return false;
        }
        const char state = stat[nameEnd + 2];
        return state == 'S' || state == 'D';
    }

    std::atomic<int> m_tid{0};
    std::atomic<bool> m_bEnded{false};
    std::thread m_thread;
};
