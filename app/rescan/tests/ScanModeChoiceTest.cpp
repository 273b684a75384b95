// The choice of a rescan's scan mode among the driver's modes.
#include "app/rescan/ScanModeChoice.h"
#include "RescanFixtures.h"

#include <gtest/gtest.h>

namespace {

// A mode record with the given coordinate systems and rotate axis, whose ScanMode is then set.
tagSCANMODEINFO Mode(int scanMode, int coordA, int coordB, int rotateAxis) {
    tagSCANMODEINFO mode = ModeRecord(coordA, coordB, rotateAxis);
    mode.ScanMode = scanMode;
    return mode;
}

TEST(ScanModeChoice, EachTypeFitsItsRecords) {
    struct Case {
        tagSCANMODEINFO mode;
        // Each record fits at most one of the six types. A rotary axis on either side gives type 3
        // only while the rotate axis is 0; with a rotate axis set, the rotary record moves to type
        // 4. The last two records fit none.
        bool fits[6]; // types 0 to 5
    } cases[] = {
        {Mode(RECTSCAN, RECTANGULAR, RECTANGULAR, 0), {true, false, false, false, false, false}},
        {Mode(LINESCAN, RECTANGULAR, RECTANGULAR, 0), {false, true, false, false, false, false}},
        {Mode(POINTSCAN, RECTANGULAR, RECTANGULAR, 0), {false, false, true, false, false, false}},
        {Mode(RECTSCAN, ROTARY, RECTANGULAR, 0), {false, false, false, true, false, false}},
        {Mode(RECTSCAN, RECTANGULAR, ROTARY, 0), {false, false, false, true, false, false}},
        {Mode(RECTSCAN, RECTANGULAR, RECTANGULAR, 2), {false, false, false, false, true, false}},
        {Mode(RECTSCAN, RECTANGULAR, PLANAR, 1), {false, false, false, false, true, false}},
        {Mode(RECTSCAN, ROTARY, RECTANGULAR, 2), {false, false, false, false, true, false}},
        {Mode(LINESCAN, ROTARY, RECTANGULAR, 0), {false, false, false, false, false, false}},
        {Mode(RECTSCAN, PLANAR, PLANAR, 2), {false, false, false, false, false, false}},
    };
    // Every record is checked against all six types, so a fit to a wrong type fails as well.
    for (size_t i = 0; i < std::size(cases); ++i) {
        for (int type = 0; type < 6; ++type) {
            EXPECT_EQ(ScanModeFitsType(cases[i].mode, type), cases[i].fits[type])
                << "record " << i << " type " << type;
        }
    }
    // A negative type fits no record.
    EXPECT_FALSE(ScanModeFitsType(Mode(RECTSCAN, RECTANGULAR, RECTANGULAR, 0), -1));
}

TEST(ScanModeChoice, TheFirstFittingModeIsChosen) {
    CFakeScanDriver driver = DriverWithModes(
        {Mode(RECTSCAN, ROTARY, RECTANGULAR, 0), Mode(RECTSCAN, RECTANGULAR, RECTANGULAR, 2),
         Mode(RECTSCAN, RECTANGULAR, RECTANGULAR, 0), Mode(RECTSCAN, RECTANGULAR, RECTANGULAR, 0)});
    // Modes 2 and 3 both fit; the lower index wins.
    EXPECT_EQ(FindScanModeOfType(driver, RESCAN_MODE_AREA), 2);
    EXPECT_EQ(FindScanModeOfType(driver, RESCAN_MODE_ROTARY), 0);
    EXPECT_EQ(FindScanModeOfType(driver, RESCAN_MODE_PLANAR), 1);
    // No mode fits this type, so the result is -1.
    EXPECT_EQ(FindScanModeOfType(driver, RESCAN_MODE_POINT), -1);
    CFakeScanDriver none;
    // A driver with no modes gives -1.
    EXPECT_EQ(FindScanModeOfType(none, RESCAN_MODE_AREA), -1);
}

} // namespace
