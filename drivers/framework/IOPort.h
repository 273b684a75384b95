// The port interface through which every byte between a driver and its
// machine goes.
#pragma once

#include "contracts/driver/DrvRecords.h"
#include "platform/core/Types.h"

#include <mutex>

class IIOPort {
public:
    virtual ~IIOPort() = default;
    // The NUL-separated port list: with a buffer, copies min(len, list size)
    // bytes, sets *count and returns the bytes copied; without, returns the
    // list size.
    virtual int GetPortNames(char* buffer, int len, int* count) = 0;
    virtual BOOL SetPortName(const char* name) = 0;
    virtual BOOL GetState(tagIOPORT_SETTINGS* settings) = 0;
    virtual BOOL SetState(const tagIOPORT_SETTINGS* settings) = 0;
    virtual BOOL IsOpen() = 0;
    virtual BOOL Open() = 0;
    virtual BOOL Close() = 0;
    // Ends the reader thread; readers waiting for data throw (bytes received
    // before are still read first).
    virtual BOOL Abort() = 0;
    // Discards pending input.
    virtual BOOL Purge() = 0;
    // The next byte (0..255), or -1 when none came within the read time-out.
    // Throws CAbortIOPortException* on a closed port, or on an aborted
    // reading once the bytes received before the abort are read.
    virtual int ReadByte() = 0;
    // As ReadByte, but waiting at most timeoutMs for the byte.
    virtual int ReadByteWithin(DWORD timeoutMs) = 0;
    virtual int Read(void* buffer, int n) = 0;
    virtual int ReadLine(char* buffer, int len) = 0;
    // Writes the text; returns the number of bytes written.
    virtual int Write(const char* text) = 0;
    // Writes the command that stops the machine's packet stream. When a
    // packet reader runs, its answers to packets are held back from then on
    // (until a reader starts again), so that nothing the machine could take
    // as a go-ahead follows the stop.
    virtual int WriteStop(const char* text) { return Write(text); }
    // Writes an answer to a packet (acknowledge, send again); nothing (0)
    // while answers are held back.
    virtual int WriteAnswer(const char* text) { return Write(text); }
    // Held by a command set for one query and the reading of its reply, so
    // that two threads asking on one port do not take each other's replies.
    virtual std::mutex& ExchangeLock() = 0;
};
