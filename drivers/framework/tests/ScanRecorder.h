// Callbacks of the driver scan tests: record the scan events and fetch each
// line from the driver inside the line callback, as the program does; and
// the blocks of areas those tests scan.
#pragma once

#include "contracts/driver/DrvRecords.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

class ScanRecorder {
public:
    ScanRecorder();
    ~ScanRecorder();

    tagDRV_CALLBACKS Callbacks() const;
    // Fetches the oldest queued line: the buffer and the size the driver gives.
    std::function<int(tagPOINT3D*, int)> m_fetch;

    int m_nBeginAnswer = 0;
    int m_nAnswerAtLine = -1; // index of the line answered non-zero (7)
    // The callback of the line of this index waits, before it takes the
    // line, until ReleaseHeldLine: a program slow to handle a line.
    int m_nHoldAtLine = -1;
    // Runs in the end callback before the end is recorded: the program
    // handling the end.
    std::function<void()> m_onEnd;
    // Waits up to timeout until the held line's callback is waiting.
    bool WaitUntilLineHeld(std::chrono::milliseconds timeout);
    void ReleaseHeldLine();

    std::vector<int> Begins();
    std::vector<int> Ends();
    std::vector<std::vector<tagPOINT3D>> Lines();
    // Waits up to timeout until the end callback came count times; TRUE when it did.
    bool WaitForEnd(std::chrono::milliseconds timeout, size_t count = 1);
    // Waits until at least n lines came.
    bool WaitForLines(size_t n, std::chrono::milliseconds timeout);

private:
    static int OnBegin(intptr_t mode);
    static int OnEnd(intptr_t result);
    static int OnLine(intptr_t count);

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<int> m_begins;
    std::vector<int> m_ends;
    std::vector<std::vector<tagPOINT3D>> m_lines;
    bool m_bHolding = false;
    bool m_bReleased = false;
};

// A block of the given areas (each a full 56-byte box) with the header's other
// words zero.
std::vector<int32_t> MakeScanBlock(const std::vector<tagSCAN_AREA>& areas);
// The areas of a block (each a full 56-byte box), as a driver hands it out.
std::vector<tagSCAN_AREA> ScanBlockAreas(const std::vector<int32_t>& block);
// The areas of a mode as the driver (the driver object or the program's
// binding of it) hands them out through GetScanParam.
template <class Driver> std::vector<tagSCAN_AREA> DriverScanAreas(Driver& driver, int mode) {
    const int size = driver.GetScanParam(mode, nullptr, 0);
    std::vector<int32_t> block(size > 0 ? static_cast<size_t>(size) / sizeof(int32_t) : 0);
    if (!block.empty()) {
        driver.GetScanParam(mode, reinterpret_cast<tagSCAN_PARAM*>(block.data()),
                            static_cast<unsigned>(block.size() * sizeof(int32_t)));
    }
    return ScanBlockAreas(block);
}
// A box area with lines along x.
tagSCAN_AREA MakeBoxArea(int x1, int y1, int x2, int y2, int z1, int pitchX, int pitchY);

// Compares the fetched lines point by point with the expected ones.
void ExpectSameLines(const std::vector<std::vector<tagPOINT3D>>& got,
                     const std::vector<std::vector<tagPOINT3D>>& expected);
