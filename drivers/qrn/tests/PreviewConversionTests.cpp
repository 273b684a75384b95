// Scan points of family-QRN modes in the preview's frame and as GetScanData
// gives them: rotary about either axis, planar surfaces turned by the
// turntable, plain modes, and the A/C-axis unit's matrix.
#include "drivers/qrn/PreviewConversion.h"
#include "drivers/qrn/QRNRecords.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

tagSCANMODEINFO Mode(int coord0, int coord1) {
    tagSCANMODEINFO m = {};
    m.CoordSys[0] = coord0;
    m.CoordSys[1] = coord1;
    m.Resolution[0] = 3600;
    m.Resolution[1] = 3600;
    m.Resolution[2] = 1016;
    m.AxisRotReso = 360;
    return m;
}

struct Both {
    tagSCAN_POINT preview;
    tagPOINT3D scanData;
};

Both Convert(const tagSCANMODEINFO& mode, int x, int y, int z, const tagSCAN_AREA* area = nullptr) {
    Both b{{x, y, z, 7}, {x, y, z}};
    ConvertPreviewPoints(&b.preview, 1, mode, area);
    ConvertScanDataPoints(&b.scanData, 1, mode, area);
    return b;
}

void ExpectPoint(const tagSCAN_POINT& p, int x, int y, int z) {
    EXPECT_EQ(p.x, x);
    EXPECT_EQ(p.y, y);
    EXPECT_EQ(p.z, z);
    EXPECT_EQ(p.bValid, 7) << "bValid is kept as it is";
}

void ExpectPoint(const tagPOINT3D& p, int x, int y, int z) {
    EXPECT_EQ(p.x, x);
    EXPECT_EQ(p.y, y);
    EXPECT_EQ(p.z, z);
}

TEST(PreviewConversion, RotaryAboutTheFirstAxis) {
    const tagSCANMODEINFO mode = Mode(ROTARY, RECTANGULAR);
    // Angle 0: the radius points away (-y after the turn up), height up.
    Both b = Convert(mode, 0, 50, 1000);
    ExpectPoint(b.preview, 0, -1000, 50);
    ExpectPoint(b.scanData, 0, -1000, 50);
    // A quarter turn: the radius along x.
    b = Convert(mode, 900, 50, 1000);
    ExpectPoint(b.preview, 1000, 0, 50);
    ExpectPoint(b.scanData, 1000, 0, 50);
}

TEST(PreviewConversion, RotaryAboutTheSecondAxisDiffersBetweenTheForms) {
    const tagSCANMODEINFO mode = Mode(RECTANGULAR, ROTARY);
    const Both b = Convert(mode, 7, 900, 1000);
    ExpectPoint(b.preview, 7, -1000, 0);
    ExpectPoint(b.scanData, 7, 0, 1000);
}

TEST(PreviewConversion, PlanarSurfaceTurnedByItsTurntableAngle) {
    const tagSCANMODEINFO mode = Mode(PLANAR, RECTANGULAR);
    tagSCAN_AREA area = {};
    area.nSize = sizeof area;
    area.nSurfaceAngle = 90; // a quarter of 360 positions
    const Both b = Convert(mode, 100, 20, 300, &area);
    // Preview: turned by -90 degrees, then up: (300, 20, -100) -> (300, 100, 20).
    ExpectPoint(b.preview, 300, 100, 20);
    // GetScanData: turned by +90 degrees, height last.
    ExpectPoint(b.scanData, -300, 100, 20);
    // Surface 0 (also without an area): only the turn up.
    const Both plain = Convert(mode, 100, 20, 300);
    ExpectPoint(plain.preview, 100, -300, 20);
    ExpectPoint(plain.scanData, 100, 300, 20);
}

TEST(PreviewConversion, PlainModesAreOnlyTurnedUp) {
    const Both b = Convert(Mode(RECTANGULAR, RECTANGULAR), 1, 2, 3);
    ExpectPoint(b.preview, 1, -3, 2);
    ExpectPoint(b.scanData, 1, 2, 3);
}

TEST(PreviewConversion, ACUnitMatrixForms) {
    tagSCANMODEINFO mode = Mode(PLANAR, RECTANGULAR);
    mode.RotateAxis = ROTATE_AXIS_AC;
    mode.ACUnit[AC_A_STEPS_PER_TURN] = 3600;
    mode.ACUnit[AC_C_STEPS_PER_TURN] = 3600;
    auto apply = [](const QRNMatrix& m, double x, double y, double z, int c) {
        return x * m[0][c] + y * m[1][c] + z * m[2][c] + m[3][c];
    };
    // A tilted by 90 degrees, centres at the origin.
    QRNMatrix ex = ACUnitMatrix(mode, 900, 0, true);
    EXPECT_NEAR(apply(ex, 1, 2, 3, 0), 1, 1e-9);
    EXPECT_NEAR(apply(ex, 1, 2, 3, 1), 3, 1e-9);
    EXPECT_NEAR(apply(ex, 1, 2, 3, 2), -2, 1e-9);
    QRNMatrix back = ACUnitMatrix(mode, 900, 0, false);
    EXPECT_NEAR(apply(back, 1, 2, 3, 1), -3, 1e-9);
    EXPECT_NEAR(apply(back, 1, 2, 3, 2), 2, 1e-9);
    // C turned by 90 degrees about z.
    ex = ACUnitMatrix(mode, 0, 900, true);
    EXPECT_NEAR(apply(ex, 1, 2, 3, 0), 2, 1e-9);
    EXPECT_NEAR(apply(ex, 1, 2, 3, 1), -1, 1e-9);

    // Centres: resolution x numerator / divisor. Without angles the preview
    // form moves by 2 x (V2 - V1), the GetScanData form not at all.
    mode.Resolution[0] = 1000;
    mode.ACUnit[AC_A_CENTRE] = 1;
    mode.ACUnit[AC_A_CENTRE_DIVISOR] = 10; // V1.x = 100
    ex = ACUnitMatrix(mode, 0, 0, true);
    EXPECT_NEAR(apply(ex, 0, 0, 0, 0), -200, 1e-9);
    back = ACUnitMatrix(mode, 0, 0, false);
    EXPECT_NEAR(apply(back, 5, 6, 7, 0), 5, 1e-9);
    EXPECT_NEAR(apply(back, 5, 6, 7, 2), 7, 1e-9);
    // A zero divisor counts as no offset.
    mode.ACUnit[AC_A_CENTRE_DIVISOR] = 0;
    EXPECT_NEAR(apply(ACUnitMatrix(mode, 0, 0, true), 0, 0, 0, 0), 0, 1e-9);
}

TEST(PreviewConversion, ACUnitPointsUseTheAreaAngles) {
    tagSCANMODEINFO mode = Mode(RECTANGULAR, RECTANGULAR);
    mode.RotateAxis = ROTATE_AXIS_AC;
    mode.ACUnit[AC_A_STEPS_PER_TURN] = 3600;
    mode.ACUnit[AC_C_STEPS_PER_TURN] = 3600;
    std::vector<int32_t> words(SCAN_AREA_AC_SIZE / 4, 0);
    auto* area = reinterpret_cast<tagSCAN_AREA*>(words.data());
    area->nSize = SCAN_AREA_AC_SIZE;
    SetAreaACAngles(area, 0, 1800); // C half a turn
    const Both b = Convert(mode, 1, 2, 3, area);
    ExpectPoint(b.preview, -1, 3, 2); // (1, -3, 2) turned half about z
    ExpectPoint(b.scanData, -1, -2, 3);
}

TEST(PreviewConversion, ResolutionsInThePreviewsAxisOrder) {
    tagSCANMODEINFO mode = Mode(ROTARY, RECTANGULAR);
    mode.Resolution[0] = 10, mode.Resolution[1] = 20, mode.Resolution[2] = 30;
    int out[3];
    PreviewResolution(mode, out);
    EXPECT_EQ(std::vector<int>(out, out + 3), (std::vector<int>{30, 30, 20}));
    mode.CoordSys[0] = RECTANGULAR;
    mode.CoordSys[1] = ROTARY;
    PreviewResolution(mode, out);
    EXPECT_EQ(std::vector<int>(out, out + 3), (std::vector<int>{10, 30, 30}));
    mode.CoordSys[1] = RECTANGULAR;
    PreviewResolution(mode, out);
    EXPECT_EQ(std::vector<int>(out, out + 3), (std::vector<int>{10, 30, 20}));
}

} // namespace
