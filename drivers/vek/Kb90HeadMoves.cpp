/*
 * Builds higher-level motions from CKb90VekUsb. Each step starts the head's worker with
 * MoveToAsync, and WaitHeadIdle polls GetState until the motion ends. The Z limit and line heights
 * are plain arithmetic on logical units.
 */
#include "drivers/vek/Kb90HeadMoves.h"

#include "drivers/framework/ScanContext.h"
#include "platform/core/threads/Tick.h"

#include <algorithm>

namespace {

constexpr DWORD kIdlePollMs = 100;
// Inches per millimetre (1 / 25.4), so a margin in mm times a per-inch resolution gives steps.
constexpr double kInchPerMm = 0.03937007874015748;
constexpr int kZUpperMarginMm = 7;

BOOL MoveAndWait(CKb90VekUsb& head, int x, int y, int z) {
    return head.MoveToAsync(x, y, z) && WaitHeadIdle(head, FALSE);
}

} // namespace

BOOL WaitHeadIdle(CKb90VekUsb& head, BOOL checkAbort) {
    const DWORD start = GetTickCount();
    for (;;) {
        if (checkAbort && ScanAbortFlag())
            return FALSE;
        Sleep(kIdlePollMs);
        int state = 0;
        int state2 = 0;
        if (!head.GetState(&state, &state2))
            return FALSE;
        if (IsViewKeyState(state))
            state = KB90_STATE_MOVING;
        // Any state other than moving ends the wait; only FINISHED counts as success.
        if (state != KB90_STATE_MOVING)
            return state == KB90_STATE_FINISHED;
        // A worker gives up within the motion limit; a head that stays busy
        // twice as long without one is not coming to rest.
        if (GetTickCount() - start > 2 * head.GetMotionLimit())
            return FALSE;
    }
}

BOOL MoveSafe(CKb90VekUsb& head, const int target[3], int lift) {
    _tagKB90POINT at;
    if (!WaitHeadIdle(head, FALSE) || !head.GetPosition(&at))
        return FALSE;
    // Example: at (10, 20, 5) with target (100, 200, 3) and lift 50, the head goes to (10, 20,
    // 50), then (100, 200, 50), then (100, 200, 3).
    if (!MoveAndWait(head, at.x, at.y, lift) || !MoveAndWait(head, target[0], target[1], lift))
        return FALSE;
    if (target[2] == lift)
        return TRUE;
    return MoveAndWait(head, target[0], target[1], target[2]);
}

int ZUpperLimitAt(int reachedZ, int resolutionZ, int topZ2) {
    // Example: resolution 400 gives 7 × 400 × 0.03937 = 110.2, cut to 110. A reached height of
    // 1000 then gives min(890, topZ2).
    const int margin = static_cast<int>(kZUpperMarginMm * resolutionZ * kInchPerMm);
    return std::min(reachedZ - margin, topZ2);
}

std::vector<int> UsbScanLineYs(int y1, int y2, int pitchY) {
    std::vector<int> ys;
    if (pitchY <= 0 || y2 < y1)
        return ys;
    // The 64-bit counter keeps y + pitch from overflowing near INT_MAX. Example: 0 to 10 at pitch
    // 4 gives 0, 4, 8, 10.
    for (int64_t y = y1; y <= y2; y += pitchY)
        ys.push_back(static_cast<int>(y));
    // y1 ≤ y2 guarantees at least one entry, so back() is valid here.
    if (ys.back() != y2)
        ys.push_back(y2);
    return ys;
}
