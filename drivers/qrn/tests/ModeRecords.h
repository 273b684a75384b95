// Mode records of the scan-area tests, as the dialogs and views get them
// (converted): a rotary mode of 3600 steps per turn and 1016 steps per inch
// of height, and a planar mode of a planar quantum 2 (2032 steps per inch
// across the plane, 1016 in height) with a turntable of 360 positions.
#pragma once

#include "contracts/driver/DrvRecords.h"
#include "drivers/qrn/QRNRecords.h"

#include <cstring>

inline tagSCANMODEINFO RotaryRecord() {
    tagSCANMODEINFO m{};
    m.CoordSys[0] = ROTARY;
    m.Resolution[0] = 3600;
    m.Resolution[1] = 1016;
    m.Resolution[2] = 1016;
    const int clip[6] = {0, 0, 0, 3600, 8128, 5080};
    std::memcpy(m.HardClip, clip, sizeof clip);
    m.ScanDir = DIR_ALONG_FIRST_UP;
    m.MinPitch[0] = m.MinPitch[1] = 1;
    m.RotMaxPitch = 900;
    return m;
}

inline tagSCANMODEINFO PlanarRecord() {
    tagSCANMODEINFO m{};
    m.CoordSys[0] = RECTANGULAR; // across the plane in steps, as converted
    m.Resolution[0] = 2032;
    m.Resolution[1] = 1016;
    m.Resolution[2] = 1016;
    const int clip[6] = {-2000, 0, 3000, 2000, 8128, 8000};
    std::memcpy(m.HardClip, clip, sizeof clip);
    m.ScanDir = DIR_ALONG_FIRST_UP;
    m.MinPitch[0] = m.MinPitch[1] = 1;
    m.AxisRotReso = 360;
    return m;
}
