// The commands a simulated machine received, in order, for the tests to
// look at and wait for; written by the machine's thread, read by any.
#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

class CSimCommandLog {
public:
    void Record(const std::string& command);
    std::vector<std::string> Commands() const;
    int Count(const std::string& command) const;
    // Waits up to timeoutMs until the command came at least count times.
    bool WaitFor(const std::string& command, int count, int timeoutMs) const;

private:
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_heard;
    std::vector<std::string> m_commands;
};
