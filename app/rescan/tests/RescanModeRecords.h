// Scan-mode records of the rescan and scan-area tool tests: a rotary mode and
// a plane mode on a turntable.
#pragma once

#include "app/rescan/ScanAreaGeometry.h"

#include <cstring>

// A rotary mode: 3600 steps a turn, 1000 steps per inch, radius up to 2000.
inline tagSCANMODEINFO RotaryModeRecord() {
    tagSCANMODEINFO mode{};
    mode.CoordSys[0] = ROTARY;
    mode.Resolution[0] = 3600;
    mode.Resolution[1] = 1000;
    mode.Resolution[2] = 1000;
    const int clip[6] = {0, 0, 0, 3600, 8000, 2000};
    std::memcpy(mode.HardClip, clip, sizeof(clip));
    return mode;
}

// A plane mode on a turntable of 8 positions, 1000 steps per inch.
inline tagSCANMODEINFO TurntableModeRecord(int rotateAxis = TURNTABLE_ABOUT_Y) {
    tagSCANMODEINFO mode{};
    mode.Resolution[0] = mode.Resolution[1] = mode.Resolution[2] = 1000;
    mode.RotateAxis = rotateAxis;
    mode.AxisRotReso = 8;
    const int clip[6] = {-500, 0, -300, 1000, 1500, 600};
    std::memcpy(mode.HardClip, clip, sizeof(clip));
    return mode;
}
