/*
 * Records the begin, end and line callbacks a driver makes during a scan so a test can check them
 * afterwards, and builds and reads back blocks of scan areas. The static callbacks reach the live
 * recorder through a file-level pointer that the constructor sets and the destructor clears, so
 * one recorder at a time can be in use and it must outlive the scan. The recorded vectors and the
 * hold flags share one mutex and one condition variable: each callback notifies after it changes
 * state, and the Wait methods block on that variable until a timeout. The line callback fetches
 * its points itself through m_fetch, and it can be made to stall at one line index until
 * ReleaseHeldLine is called.
 */
#include "drivers/framework/tests/ScanRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

ScanRecorder* g_pRecorder = nullptr;

} // namespace

ScanRecorder::ScanRecorder() {
    g_pRecorder = this;
}

ScanRecorder::~ScanRecorder() {
    // Sets the release flag first, so a line callback still held in OnLine can wake and return
    // before the pointer is cleared.
    ReleaseHeldLine();
    g_pRecorder = nullptr;
}

tagDRV_CALLBACKS ScanRecorder::Callbacks() const {
    // Fills the begin, end and line slots with the static callbacks, and leaves the first member
    // zero and the last one null.
    return {0, &OnBegin, &OnEnd, &OnLine, nullptr};
}

int ScanRecorder::OnBegin(intptr_t mode) {
    std::lock_guard<std::mutex> lock(g_pRecorder->m_mutex);
    g_pRecorder->m_begins.push_back(static_cast<int>(mode));
    // The driver gets back whatever the test put in m_nBeginAnswer, which is 0 by default.
    return g_pRecorder->m_nBeginAnswer;
}

int ScanRecorder::OnEnd(intptr_t result) {
    // The hook first: once the end is recorded the test may go on and end.
    if (g_pRecorder->m_onEnd) {
        // The hook runs without the mutex held, so it can call Begins, Ends or Lines without
        // locking the non-recursive mutex twice.
        g_pRecorder->m_onEnd();
    }
    std::lock_guard<std::mutex> lock(g_pRecorder->m_mutex);
    g_pRecorder->m_ends.push_back(static_cast<int>(result));
    g_pRecorder->m_changed.notify_all();
    return 0;
}

int ScanRecorder::OnLine(intptr_t count) {
    ScanRecorder& self = *g_pRecorder;
    {
        std::unique_lock<std::mutex> lock(self.m_mutex);
        if (static_cast<int>(self.m_lines.size()) == self.m_nHoldAtLine) {
            self.m_bHolding = true;
            self.m_changed.notify_all();
            // The wait gives up the mutex, so WaitUntilLineHeld and ReleaseHeldLine can run.
            // m_bReleased is never reset, so this recorder holds at most once.
            self.m_changed.wait(lock, [&self] { return self.m_bReleased; });
        }
    }
    // The fetch runs outside the mutex, so a slow m_fetch does not block the Wait methods. A zero
    // count stores an empty line without calling m_fetch.
    std::vector<tagPOINT3D> line(static_cast<size_t>(count));
    if (count > 0) {
        int size = self.m_fetch(line.data(), static_cast<int>(count));
        // m_fetch returns a size in bytes, and the line is cut to whole points. For example, a
        // count of 10 with a return of 5 * sizeof(tagPOINT3D) keeps five points.
        line.resize(static_cast<size_t>(size) / sizeof(tagPOINT3D));
    }
    std::lock_guard<std::mutex> lock(self.m_mutex);
    self.m_lines.push_back(line);
    self.m_changed.notify_all();
    // The line just stored has index size - 1. When that index equals m_nAnswerAtLine the callback
    // answers 7, otherwise 0. The default of -1 never matches.
    return static_cast<int>(self.m_lines.size()) - 1 == self.m_nAnswerAtLine ? 7 : 0;
}

bool ScanRecorder::WaitUntilLineHeld(std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(m_mutex);
    // Returns false if the timeout passes before a line callback reaches the hold.
    return m_changed.wait_for(lock, timeout, [this] { return m_bHolding; });
}

void ScanRecorder::ReleaseHeldLine() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The flag is set under the lock, so a held callback that checks its predicate cannot miss
        // it. The notify comes after the unlock.
        m_bReleased = true;
    }
    m_changed.notify_all();
}

std::vector<int> ScanRecorder::Begins() {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Returns a copy taken under the lock, so a test can read it while driver threads still add to
    // it.
    return m_begins;
}

std::vector<int> ScanRecorder::Ends() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_ends;
}

std::vector<std::vector<tagPOINT3D>> ScanRecorder::Lines() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lines;
}

bool ScanRecorder::WaitForEnd(std::chrono::milliseconds timeout, size_t count) {
    std::unique_lock<std::mutex> lock(m_mutex);
    // True once at least count end callbacks are recorded. With the default count of 1, any end is
    // enough.
    return m_changed.wait_for(lock, timeout, [&] { return m_ends.size() >= count; });
}

bool ScanRecorder::WaitForLines(size_t n, std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, timeout, [&] { return m_lines.size() >= n; });
}

std::vector<int32_t> MakeScanBlock(const std::vector<tagSCAN_AREA>& areas) {
    // The header is followed by one tagSCAN_AREA per area. For example, two areas give
    // sizeof(tagSCAN_PARAM) + 2 * sizeof(tagSCAN_AREA) bytes, and that number goes into nSize.
    const size_t size = sizeof(tagSCAN_PARAM) + areas.size() * sizeof(tagSCAN_AREA);
    std::vector<int32_t> words(size / sizeof(int32_t), 0);
    auto* header = reinterpret_cast<tagSCAN_PARAM*>(words.data());
    header->nSize = static_cast<int32_t>(size);
    header->nAreas = static_cast<int32_t>(areas.size());
    // The areas start right after the header, in the same int32 storage.
    auto* items = reinterpret_cast<tagSCAN_AREA*>(header + 1);
    for (size_t i = 0; i < areas.size(); ++i)
        items[i] = areas[i];
    return words;
}

std::vector<tagSCAN_AREA> ScanBlockAreas(const std::vector<int32_t>& block) {
    std::vector<tagSCAN_AREA> areas;
    // A block shorter than a header yields no areas.
    if (block.size() * sizeof(int32_t) < sizeof(tagSCAN_PARAM)) {
        return areas;
    }
    const auto* header = reinterpret_cast<const tagSCAN_PARAM*>(block.data());
    const auto* items = reinterpret_cast<const tagSCAN_AREA*>(header + 1);
    // room is the number of whole areas that fit after the header. The loop takes the smaller of
    // room and nAreas, and reads a negative nAreas as 0. For example, room 3 with nAreas 5 yields
    // three areas.
    const size_t room =
        (block.size() * sizeof(int32_t) - sizeof(tagSCAN_PARAM)) / sizeof(tagSCAN_AREA);
    for (size_t i = 0; i < room && i < static_cast<size_t>(std::max(header->nAreas, 0)); ++i) {
        areas.push_back(items[i]);
    }
    return areas;
}

tagSCAN_AREA MakeBoxArea(int x1, int y1, int x2, int y2, int z1, int pitchX, int pitchY) {
    tagSCAN_AREA area = {};
    area.nSize = sizeof(tagSCAN_AREA);
    area.nPitchX = pitchX;
    area.nPitchY = pitchY;
    area.nLineMode = 1;
    area.nAreaForm = SCAN_AREA_BOX;
    area.x1 = x1, area.y1 = y1, area.z1 = z1;
    area.x2 = x2, area.y2 = y2, area.z2 = 5000;
    return area;
}

void ExpectSameLines(const std::vector<std::vector<tagPOINT3D>>& got,
                     const std::vector<std::vector<tagPOINT3D>>& expected) {
    // ASSERT stops this helper, not the calling test, when the counts differ, so the indexing
    // below stays in range.
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        ASSERT_EQ(got[i].size(), expected[i].size()) << "line " << i;
        for (size_t k = 0; k < got[i].size(); ++k) {
            // EXPECT keeps going, so every mismatching coordinate is reported with its line and
            // point index.
            EXPECT_EQ(got[i][k].x, expected[i][k].x) << "line " << i << " point " << k;
            EXPECT_EQ(got[i][k].y, expected[i][k].y) << "line " << i << " point " << k;
            EXPECT_EQ(got[i][k].z, expected[i][k].z) << "line " << i << " point " << k;
        }
    }
}
