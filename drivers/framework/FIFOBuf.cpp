/*
 * A ring buffer in which m_nRead and m_nCount locate the unread bytes, and each write position is
 * derived from them. Append waits on m_cvRoom and wakes m_cvData, while Take wakes m_cvRoom.
 * SetAborted wakes both, so neither side stays blocked.
 */
#include "drivers/framework/FIFOBuf.h"

#include <algorithm>
#include <chrono>
#include <cstring>

CFIFOBuf::CFIFOBuf() : m_data(FIFO_SIZE) {}

BOOL CFIFOBuf::Append(const void* data, int n) {
    if (n < 0 || n > FIFO_SIZE || (n > 0 && data == nullptr))
        return FALSE;
    std::unique_lock<std::mutex> lock(m_mutex);
    // The whole record must fit at once, so a producer waits rather than write part of it.
    m_cvRoom.wait(lock, [&] { return m_bAborted || FIFO_SIZE - m_nCount >= n; });
    if (m_bAborted)
        return FALSE;
    const BYTE* bytes = static_cast<const BYTE*>(data);
    // Example: read 0x3FF8 and count 4 give write 0x3FFC; ten bytes then go as 4 at the end and 6
    // from index 0.
    int write = (m_nRead + m_nCount) % FIFO_SIZE;
    int first = std::min(n, FIFO_SIZE - write);
    std::memcpy(m_data.data() + write, bytes, static_cast<size_t>(first));
    std::memcpy(m_data.data(), bytes + first, static_cast<size_t>(n - first));
    m_nCount += n;
    m_nLast = n;
    lock.unlock();
    m_cvData.notify_all();
    return TRUE;
}

int CFIFOBuf::WaitForData(DWORD timeoutMs) {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_cvData.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                      [&] { return m_bAborted || m_nCount > 0; });
    // Bytes are checked before the abort flag, so data queued before an abort is still delivered.
    if (m_nCount > 0)
        return 1;
    return m_bAborted ? WAIT_ABORTED : WAIT_TIMEOUT_EMPTY;
}

int CFIFOBuf::TakeByte() {
    BYTE byte;
    return Take(&byte, 1) == 1 ? byte : -1;
}

int CFIFOBuf::Take(void* buffer, int n) {
    if (n <= 0 || buffer == nullptr)
        return 0;
    std::unique_lock<std::mutex> lock(m_mutex);
    int count = std::min(n, m_nCount);
    BYTE* out = static_cast<BYTE*>(buffer);
    int first = std::min(count, FIFO_SIZE - m_nRead);
    std::memcpy(out, m_data.data() + m_nRead, static_cast<size_t>(first));
    std::memcpy(out + first, m_data.data(), static_cast<size_t>(count - first));
    m_nRead = (m_nRead + count) % FIFO_SIZE;
    m_nCount -= count;
    // Rewinding an emptied ring to 0 lets later records land without wrapping.
    if (m_nCount == 0)
        m_nRead = 0;
    lock.unlock();
    if (count > 0)
        m_cvRoom.notify_all();
    return count;
}

void CFIFOBuf::Clear() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_nRead = 0;
        m_nCount = 0;
    }
    // Clearing frees room, so waiting producers are woken.
    m_cvRoom.notify_all();
}

int CFIFOBuf::GetCount() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_nCount;
}

int CFIFOBuf::GetLastRecordSize() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_nLast;
}

void CFIFOBuf::SetAborted(bool aborted) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bAborted = aborted;
    }
    m_cvData.notify_all();
    m_cvRoom.notify_all();
}

bool CFIFOBuf::IsAborted() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_bAborted;
}
