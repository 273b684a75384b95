// The machine of a fuzz target that asks a machine questions: each question
// written takes the next reply from the input, the bytes up to and with the
// next ';' (the rest of the input for the last). Reading past a reply ends
// as an aborted reading, at once; every other operation succeeds.
#pragma once

#include "drivers/framework/IOPort.h"
#include "drivers/framework/IOPortException.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>

class CRepliesPort : public IIOPort {
public:
    CRepliesPort(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    int GetPortNames(char*, int, int*) override { return 0; }
    BOOL SetPortName(const char*) override { return TRUE; }
    BOOL GetState(tagIOPORT_SETTINGS*) override { return TRUE; }
    BOOL SetState(const tagIOPORT_SETTINGS*) override { return TRUE; }
    BOOL IsOpen() override { return TRUE; }
    BOOL Open() override { return TRUE; }
    BOOL Close() override { return TRUE; }
    BOOL Abort() override { return TRUE; }
    BOOL Purge() override {
        m_reply.clear();
        return TRUE;
    }
    int ReadByte() override { return ReadByteWithin(0); }
    int ReadByteWithin(DWORD) override {
        if (m_read >= m_reply.size())
            throw new CAbortIOPortException(CAbortIOPortException::READ_ABORTED);
        return static_cast<unsigned char>(m_reply[m_read++]);
    }
    int Read(void*, int) override { return 0; }
    int ReadLine(char*, int) override { return 0; }
    int Write(const char* text) override {
        const uint8_t* end =
            static_cast<const uint8_t*>(std::memchr(m_data + m_at, ';', m_size - m_at));
        const size_t length =
            end != nullptr ? static_cast<size_t>(end - m_data) + 1 - m_at : m_size - m_at;
        m_reply.assign(reinterpret_cast<const char*>(m_data + m_at), length);
        m_read = 0;
        m_at += length;
        return static_cast<int>(std::strlen(text));
    }
    std::mutex& ExchangeLock() override { return m_lock; }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
    std::string m_reply;
    size_t m_read = 0;
    std::mutex m_lock;
};
