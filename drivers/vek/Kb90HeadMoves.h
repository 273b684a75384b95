// Composite motions of the USB scanning head used by the USB transport:
// waiting for the head to come to rest, safe moves over the work, the
// Z-upper limit and the heights of the scan lines.
#pragma once

#include "drivers/vek/Kb90VekUsb.h"

#include <vector>

// Polls the head every 100 ms until its motion has ended; a head held by its
// VIEW key counts as moving. TRUE when the motion finished; FALSE when it
// failed, the state cannot be read, the scan's abort flag is set (only with
// checkAbort), or the head stays busy longer than its motion limit.
BOOL WaitHeadIdle(CKb90VekUsb& head, BOOL checkAbort);

// Moves to the target (logical units) without crossing the work: straight to
// the height lift, across at that height, then down or up to the target.
BOOL MoveSafe(CKb90VekUsb& head, const int target[3], int lift);

// The Z-upper limit measured at a reached height: 7 mm above it (cut to
// whole steps), but never above the travel top z2.
int ZUpperLimitAt(int reachedZ, int resolutionZ, int topZ2);

// The heights of the lines of an area from y1 to y2 at the pitch: every pitch
// from y1, and a last line at y2 when the pitch does not land on it. Empty
// for a pitch that is not positive or y2 below y1.
std::vector<int> UsbScanLineYs(int y1, int y2, int pitchY);
