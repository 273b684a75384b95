// A port for the command-set tests that plays the machine in-process: every
// text written is recorded and answered by the test's function, whose reply
// becomes the bytes the next reads take.
#pragma once

#include "drivers/framework/IOPort.h"
#include "drivers/framework/IOPortException.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CScriptedQRNPort : public IIOPort {
public:
    // The machine: the reply to a text written ("" for none).
    std::function<std::string(const std::string&)> m_answer = [](const std::string&) {
        return std::string();
    };
    std::vector<std::string> m_written;
    bool m_bOpen = true;
    // The next read throws as an aborted reading does.
    bool m_bFailNextRead = false;

    int CountWritten(const std::string& text) const {
        int n = 0;
        for (const std::string& written : m_written)
            n += written == text;
        return n;
    }

    int GetPortNames(char*, int, int*) override { return 0; }
    BOOL SetPortName(const char*) override { return TRUE; }
    BOOL GetState(tagIOPORT_SETTINGS*) override { return TRUE; }
    BOOL SetState(const tagIOPORT_SETTINGS*) override { return TRUE; }
    BOOL IsOpen() override { return m_bOpen; }
    BOOL Open() override { return m_bOpen = TRUE; }
    BOOL Close() override {
        m_bOpen = FALSE;
        return TRUE;
    }
    BOOL Abort() override { return TRUE; }
    BOOL Purge() override {
        m_input.clear();
        return TRUE;
    }
    int ReadByte() override { return ReadByteWithin(0); }
    int ReadByteWithin(DWORD timeoutMs) override {
        if (!m_bOpen)
            throw new CAbortIOPortException(CAbortIOPortException::PORT_CLOSED);
        if (m_bFailNextRead) {
            m_bFailNextRead = false;
            throw new CAbortIOPortException(CAbortIOPortException::READ_ABORTED);
        }
        if (m_input.empty()) {
            // Nothing comes: the time passes as on a silent line.
            std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs));
            return -1;
        }
        int byte = static_cast<unsigned char>(m_input.front());
        m_input.pop_front();
        return byte;
    }
    int Read(void*, int) override { return 0; }
    int ReadLine(char*, int) override { return 0; }
    int Write(const char* text) override {
        if (!m_bOpen)
            return 0;
        std::string written(text);
        m_written.push_back(written);
        std::string reply = m_answer(written);
        m_input.insert(m_input.end(), reply.begin(), reply.end());
        return static_cast<int>(written.size());
    }
    std::mutex& ExchangeLock() override { return m_lock; }

private:
    std::deque<char> m_input;
    std::mutex m_lock;
};

// A machine whose status replies come from a list (the last one repeats)
// and that takes every other command silently.
inline std::function<std::string(const std::string&)> StatusSequence(std::vector<int> statuses) {
    auto next = std::make_shared<size_t>(0);
    return [statuses, next](const std::string& text) -> std::string {
        if (text != "\x1bS")
            return "";
        size_t i = std::min(*next, statuses.size() - 1);
        ++*next;
        return std::to_string(statuses[i]) + ";";
    };
}
