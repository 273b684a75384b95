/*
 * First-in, first-out queue of finished scan lines in which every call takes the mutex, so the
 * receiver thread's Append and the GUI thread's reads and takes do not overlap; blocks stay owned
 * by the queue until taken.
 */
#include "drivers/framework/ScanDataQueue.h"

void CScanDataQueue::Append(std::unique_ptr<CScanDataBlock> block) {
    // Null blocks are dropped, so every queued entry has points to count.
    if (!block)
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_blocks.push_back(std::move(block));
}

int CScanDataQueue::GetOldestCount() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_blocks.empty() ? -1 : static_cast<int>(m_blocks.front()->points.size());
}

std::unique_ptr<CScanDataBlock> CScanDataQueue::TakeOldest() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_blocks.empty())
        return nullptr;
    std::unique_ptr<CScanDataBlock> block = std::move(m_blocks.front());
    m_blocks.pop_front();
    return block;
}

void CScanDataQueue::Clear() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_blocks.clear();
}

int CScanDataQueue::GetSize() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<int>(m_blocks.size());
}

CScanDataQueue& GetScanDataQueue() {
    static CScanDataQueue queue;
    return queue;
}
