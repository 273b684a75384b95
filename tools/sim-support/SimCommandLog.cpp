/*
 * Keeps received commands under one mutex: Record appends and wakes waiters, Commands returns a
 * copy, and Count and WaitFor count exact matches of the whole command string.
 */
#include "tools/sim-support/SimCommandLog.h"

#include <algorithm>
#include <chrono>

void CSimCommandLog::Record(const std::string& command) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_commands.push_back(command);
    }
    // Notified after the lock is released, so a woken waiter can take the mutex at once.
    m_heard.notify_all();
}

std::vector<std::string> CSimCommandLog::Commands() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_commands;
}

int CSimCommandLog::Count(const std::string& command) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<int>(std::count(m_commands.begin(), m_commands.end(), command));
}

bool CSimCommandLog::WaitFor(const std::string& command, int count, int timeoutMs) const {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_heard.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
        return std::count(m_commands.begin(), m_commands.end(), command) >= count;
    });
}
