// Finished scan lines waiting for the program: appended by the receiver
// thread, taken oldest first by the block exports on the GUI thread.
#pragma once

#include "contracts/driver/DrvRecords.h"
#include "platform/core/Types.h"

#include <deque>
#include <memory>
#include <mutex>
#include <vector>

// One finished scan line.
struct CScanDataBlock {
    std::vector<tagSCAN_POINT> points;
    int nScale = 1;
};

class CScanDataQueue {
public:
    void Append(std::unique_ptr<CScanDataBlock> block);
    // Points of the oldest block, or -1 when the queue is empty.
    int GetOldestCount() const;
    // Removes and returns the oldest block; null when the queue is empty.
    std::unique_ptr<CScanDataBlock> TakeOldest();
    // Frees every queued block.
    void Clear();
    int GetSize() const;

private:
    mutable std::mutex m_mutex;
    std::deque<std::unique_ptr<CScanDataBlock>> m_blocks;
};

// The queue of this driver library.
CScanDataQueue& GetScanDataQueue();
