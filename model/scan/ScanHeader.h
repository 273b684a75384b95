// The scan header every scan object keeps: how the object was scanned.
#pragma once

#include "contracts/driver/DrvRecords.h"

#include <cstdint>

// 22 int32 fields, 88 bytes in files (written field by field).
struct tagSCAN_HEADER {
    int32_t nScanKind;          // 0 surface, 1 line, 2 point
    int32_t nCoordSys[2];       // axis A, axis B: 0 rectangular, 1 circumferential, 2 planar
    int32_t Resolution[3];      // steps per inch (per revolution on a circumferential axis)
    int32_t HardClip[6];        // x1, y1, z1, x2, y2, z2 (steps)
    int32_t nRotateAxis;        // rotary table axis: 0 none, 1 about X, 2 about Y
    int32_t SensToTargetLength; // sensor to target-plane length
    int32_t SetZUpper;          // Z-upper-limit flag
    int32_t ZUpperPoint[2];     // Z-upper-limit point x, y
    int32_t SmartScan;          // automatic-area flag
    int32_t nAxisRotReso;       // rotary-table divisions per revolution
    int32_t SetZUpperCopy;      // second copy of the Z-upper flag, not read
    int32_t nWorkCoordSys[2];   // working copies of nCoordSys, rewritten before use
};

constexpr int SCAN_HEADER_INTS = 22;
constexpr int SCAN_HEADER_SIZE = SCAN_HEADER_INTS * 4;
static_assert(sizeof(tagSCAN_HEADER) == SCAN_HEADER_SIZE);
static_assert(offsetof(tagSCAN_HEADER, nRotateAxis) == 48);
static_assert(offsetof(tagSCAN_HEADER, nAxisRotReso) == 72);
static_assert(offsetof(tagSCAN_HEADER, nWorkCoordSys) == 80);

// Fills offsets 0 to 76 of the header from the first 80 bytes of the driver's
// mode record and the header of its scan-parameter block; the working copies
// are left alone.
void FillScanHeader(tagSCAN_HEADER& header, const tagSCANMODEINFO& mode,
                    const tagSCAN_PARAM& param);

// Copies the coordinate systems into their working copies.
inline void RefreshWorkCoordSys(tagSCAN_HEADER& header) {
    header.nWorkCoordSys[0] = header.nCoordSys[0];
    header.nWorkCoordSys[1] = header.nCoordSys[1];
}

// The header's fields in file order, for reading and writing one by one.
void ScanHeaderToInts(const tagSCAN_HEADER& header, int32_t (&fields)[SCAN_HEADER_INTS]);
void ScanHeaderFromInts(tagSCAN_HEADER& header, const int32_t (&fields)[SCAN_HEADER_INTS]);
