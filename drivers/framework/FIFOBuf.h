// The receive FIFO of a serial port: a ring buffer of 0x4000 bytes filled by
// the port's reader thread and emptied by one consumer (the driver's threads
// reading bytes or 4-byte words). All access is under one lock; waiting for
// data and for room uses condition variables, and an abort wakes both sides.
#pragma once

#include "platform/core/Types.h"

#include <condition_variable>
#include <mutex>
#include <vector>

class CFIFOBuf {
public:
    static constexpr int FIFO_SIZE = 0x4000;

    // Result of WaitForData besides 1 (bytes are there).
    static constexpr int WAIT_TIMEOUT_EMPTY = 0;
    static constexpr int WAIT_ABORTED = -1;

    CFIFOBuf();
    CFIFOBuf(const CFIFOBuf&) = delete;
    CFIFOBuf& operator=(const CFIFOBuf&) = delete;

    // Producer: appends all n bytes as one record, waiting for room while the
    // FIFO is not aborted. FALSE (nothing appended) when aborted or when n
    // does not fit into the FIFO at all.
    BOOL Append(const void* data, int n);

    // Consumer: waits up to timeoutMs until bytes are there or the FIFO is
    // aborted: 1 while bytes are there (also in an aborted FIFO: what came
    // before the abort is still read), WAIT_ABORTED once an aborted FIFO is
    // empty, else WAIT_TIMEOUT_EMPTY.
    int WaitForData(DWORD timeoutMs);
    // Consumer: the next byte (0..255), or -1 when the FIFO is empty.
    int TakeByte();
    // Consumer: moves up to n bytes out; returns the count.
    int Take(void* buffer, int n);

    // Drops every unread byte.
    void Clear();
    int GetCount() const;
    // Size of the last record appended.
    int GetLastRecordSize() const;

    // An aborted FIFO refuses appends and makes waits return at once; the
    // flag stays until the FIFO is reopened with SetAborted(false). Bytes
    // queued before stay readable until taken or cleared.
    void SetAborted(bool aborted);
    bool IsAborted() const;

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_cvData;
    std::condition_variable m_cvRoom;
    std::vector<BYTE> m_data;
    int m_nRead = 0;  // position of the next byte to read
    int m_nCount = 0; // unread bytes
    int m_nLast = 0;
    bool m_bAborted = false;
};
