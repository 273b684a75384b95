// Filling the scan header from the driver records.
#include "model/scan/ScanHeader.h"

#include <gtest/gtest.h>

namespace {

// FillScanHeader copies the mode record and scan-parameter fields into the header, and the flat
// view puts them at fixed indices: coordinate systems 1 and 2 at indices 1 and 2, resolutions at 3
// to 5, and hard clips 0 to -50 at 6 to 11.
TEST(ScanHeader, FilledFromModeRecordAndBlock) {
    tagSCANMODEINFO mode{};
    mode.CoordSys[0] = 1;
    mode.CoordSys[1] = 2;
    for (int i = 0; i < 3; ++i) {
        mode.Resolution[i] = 1000 + i;
    }
    for (int i = 0; i < 6; ++i) {
        mode.HardClip[i] = -10 * i;
    }
    mode.RotateAxis = 2;
    mode.AxisRotReso = 360;
    mode.SensorToTargetPlaneLength = 77;
    tagSCAN_PARAM param{};
    param.nScanKind = 1;
    param.bZUpper = 1;
    param.ptZUpperX = 12;
    param.ptZUpperY = 13;
    param.bAutoArea = 1;

    tagSCAN_HEADER h{};
    h.nWorkCoordSys[0] = 9;
    FillScanHeader(h, mode, param);
    int32_t f[SCAN_HEADER_INTS];
    ScanHeaderToInts(h, f);
    // The 9 written before filling comes back at index 20, so filling leaves the work coordinate
    // system as it was.
    const int32_t expected[SCAN_HEADER_INTS] = {1,   1, 2,  1000, 1001, 1002, 0, -10, -20, -30, -40,
                                                -50, 2, 77, 1,    12,   13,   1, 360, 1,   9,   0};
    for (int i = 0; i < SCAN_HEADER_INTS; ++i) {
        EXPECT_EQ(f[i], expected[i]) << "field " << i;
    }
    // After the round trip through ints, RefreshWorkCoordSys replaces the work system's 9 with the
    // header's coordinate systems, 1 and 2.
    tagSCAN_HEADER copy{};
    ScanHeaderFromInts(copy, f);
    EXPECT_EQ(copy.nAxisRotReso, 360);
    RefreshWorkCoordSys(copy);
    EXPECT_EQ(copy.nWorkCoordSys[0], 1);
    EXPECT_EQ(copy.nWorkCoordSys[1], 2);
}

} // namespace
