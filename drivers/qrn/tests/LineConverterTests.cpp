// What becomes of a family-QRN scan line before it is queued: rotary lines
// turned to start at x1, planar lines resampled onto the pitch grid, plainly
// or with the averaging window of the model QRN-520.
#include "drivers/qrn/LineConverters.h"
#include "drivers/qrn/QRNRecords.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

tagSCAN_AREA Area(int x1, int x2, int pitchX, int direction) {
    tagSCAN_AREA area = {};
    area.nSize = sizeof area;
    area.nKind = SCAN_AREA_BOX;
    area.x1 = x1;
    area.x2 = x2;
    area.nPitchX = pitchX;
    area.nPitchY = 1;
    area.nDirection = direction;
    return area;
}

CScanDataBlock Line(std::vector<tagSCAN_POINT> points, int scale = 1) {
    CScanDataBlock line;
    line.points = std::move(points);
    line.nScale = scale;
    return line;
}

std::vector<int> Xs(const CScanDataBlock& line) {
    std::vector<int> xs;
    for (const tagSCAN_POINT& p : line.points)
        xs.push_back(p.x);
    return xs;
}

bool Same(const tagSCAN_POINT& a, const tagSCAN_POINT& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.bValid == b.bValid;
}

#define EXPECT_POINT(actual, x, y, z, valid)                                                       \
    EXPECT_PRED2(Same, actual, (tagSCAN_POINT{x, y, z, valid}))

// --- rotary ---

TEST(RotaryLine, StartsAtTheAreasFirstAngle) {
    CScanDataBlock line =
        Line({{5, 1, 50, 1}, {6, 1, 60, 1}, {7, 1, 70, 1}, {0, 1, 0, 1}, {1, 1, 10, 1}});
    ConvertRotaryLine(line, Area(0, 7, 1, 1));
    EXPECT_EQ(Xs(line), (std::vector<int>{0, 1, 5, 6, 7}));
    EXPECT_EQ(line.points[2].z, 50) << "the points move with their values";

    CScanDataBlock without = Line({{5, 1, 50, 1}, {6, 1, 60, 1}, {7, 1, 70, 1}});
    ConvertRotaryLine(without, Area(0, 7, 1, 1));
    EXPECT_EQ(Xs(without), (std::vector<int>{5, 6, 7})) << "no point at x1: unchanged";
}

TEST(RotaryLine, ScaledLineIsDividedTowardZero) {
    CScanDataBlock line = Line({{1999, -1999, 2500, 1}, {-2500, 3000, -1, 0}}, 1000);
    ConvertRotaryLine(line, Area(0, 7, 1, 1));
    EXPECT_POINT(line.points[0], 1, -1, 2, 1);
    EXPECT_POINT(line.points[1], -2, 3, 0, 0);
}

// --- plain planar resampler ---

TEST(PlanarLine, ResampledOntoNPlusOneGridPoints) {
    // Grid 0, 10, 20, 30 (N = 3) from samples at 0, 4, 10, 15, 27.
    CScanDataBlock line =
        Line({{0, 7, 100, 1}, {4, 7, 140, 1}, {10, 7, 200, 1}, {15, 7, 300, 1}, {27, 7, 420, 1}});
    ResamplePlanarLine(line, Area(0, 30, 10, 1));
    ASSERT_EQ(line.points.size(), 4u);
    EXPECT_POINT(line.points[0], 0, 7, 100, 1);  // a sample on the grid point
    EXPECT_POINT(line.points[1], 10, 7, 200, 1); // the same
    // 20 between 15 (300) and 27 (420): 300 + 120 x 5 / 12 = 350.
    EXPECT_POINT(line.points[2], 20, 7, 350, 1);
    // 30 is beyond the last sample: x2 with the last sample's values.
    EXPECT_POINT(line.points[3], 30, 7, 420, 1);
}

TEST(PlanarLine, InterpolationRoundsAnExactHalfAwayFromZero) {
    // 5 between 0 (0) and 10 (+-1) lies at +-0.5: +-1, not the 0 of an
    // integer interpolation.
    for (int sign : {1, -1}) {
        CScanDataBlock line = Line({{0, 0, 0, 1}, {10, 0, sign, 1}});
        ResamplePlanarLine(line, Area(0, 10, 5, 1));
        ASSERT_EQ(line.points.size(), 3u);
        EXPECT_EQ(line.points[1].z, sign);
    }
    // With a scale the interpolated distance is divided before rounding:
    // 2500 / 1000 = 2.5 -> 3.
    CScanDataBlock scaled = Line({{0, 0, 0, 1}, {10000, 0, 5000, 1}}, 1000);
    ResamplePlanarLine(scaled, Area(0, 10, 5, 1));
    ASSERT_EQ(scaled.points.size(), 3u);
    EXPECT_POINT(scaled.points[1], 5, 0, 3, 1);
    EXPECT_POINT(scaled.points[2], 10, 0, 5, 1);
}

TEST(PlanarLine, InvalidNeighboursDecideTheGridPoint) {
    const tagSCAN_AREA area = Area(0, 30, 10, 1);
    // Grid 10 comes from the sample at 12 with the one at 8 before it.
    struct Case {
        int prevValid, valid;
        tagSCAN_POINT expected;
    } cases[] = {
        {0, 0, {10, 2, 0, 0}},   // both invalid: y of the sample, no distance
        {0, 1, {10, 2, 120, 1}}, // only the sample: its values
        {1, 0, {10, 1, 80, 0}},  // only the one before: its values, invalid
        {1, 1, {10, 2, 100, 1}}, // both: interpolated
    };
    for (const Case& c : cases) {
        CScanDataBlock line = Line({{0, 0, 0, 1}, {8, 1, 80, c.prevValid}, {12, 2, 120, c.valid}});
        ResamplePlanarLine(line, area);
        ASSERT_EQ(line.points.size(), 4u);
        EXPECT_PRED2(Same, line.points[1], c.expected) << c.prevValid << c.valid;
    }
}

TEST(PlanarLine, FirstSampleBeyondTheGridTakesItsOwnValues) {
    CScanDataBlock line = Line({{3, 5, 33, 1}, {10, 5, 100, 1}});
    ResamplePlanarLine(line, Area(0, 10, 10, 1));
    ASSERT_EQ(line.points.size(), 2u);
    EXPECT_POINT(line.points[0], 0, 5, 33, 1);
    EXPECT_POINT(line.points[1], 10, 5, 100, 1);
}

TEST(PlanarLine, NarrowAreaKeepsItsPointsAndDividesOnlyTheFirst) {
    CScanDataBlock line = Line({{1500, 2000, 3000, 1}, {2500, 2000, 3000, 1}}, 1000);
    ResamplePlanarLine(line, Area(0, 5, 10, 1));
    ASSERT_EQ(line.points.size(), 2u);
    EXPECT_POINT(line.points[0], 1, 2, 3, 1);
    EXPECT_POINT(line.points[1], 2500, 2000, 3000, 1);
}

TEST(PlanarLine, LinesAlongYAreDividedAndOthersLeftAlone) {
    CScanDataBlock along = Line({{2000, 4000, 6999, 1}}, 1000);
    ResamplePlanarLine(along, Area(0, 30, 10, 16));
    EXPECT_POINT(along.points[0], 2, 4, 6, 1);
    CScanDataBlock other = Line({{2000, 4000, 6999, 1}}, 1000);
    ResamplePlanarLine(other, Area(0, 30, 10, 4));
    EXPECT_POINT(other.points[0], 2000, 4000, 6999, 1);
}

TEST(PlanarLine, LineScannedBackwardsIsResampledFromItsLowEnd) {
    CScanDataBlock line = Line({{20, 0, 200, 1}, {10, 0, 100, 1}, {0, 0, 0, 1}});
    ResamplePlanarLine(line, Area(0, 20, 10, 2));
    EXPECT_EQ(Xs(line), (std::vector<int>{0, 10, 20}));
    EXPECT_EQ(line.points[2].z, 200);
}

// --- averaging resampler ---

TEST(AveragingPlanarLine, MeanOfTheWindowWithTheInterpolationCountedFiveTimes) {
    // Samples at 0..10, z = 10 x x except a bump at 5; grid 0, 5, 10.
    std::vector<tagSCAN_POINT> points;
    for (int x = 0; x <= 10; ++x)
        points.push_back({x, 3, x == 5 ? 80 : 10 * x, 1});
    CScanDataBlock line = Line(points);
    ResamplePlanarLineAveraging(line, Area(0, 10, 5, 1));
    ASSERT_EQ(line.points.size(), 3u);
    // Grid 5: window 3..7 (half a pitch is 2): 30 + 40 + 80 + 60 + 70 = 280;
    // the neighbours 4 and 6 interpolate 50 at 5, five times: 250; 530 / 10.
    EXPECT_POINT(line.points[1], 5, 3, 53, 1);
    // Grid 0: window 0..2 (not below x1) and no neighbour before: 30 / 3.
    EXPECT_POINT(line.points[0], 0, 3, 10, 1);
    // Grid 10: window 8..10 and no neighbour after: 270 / 3.
    EXPECT_POINT(line.points[2], 10, 3, 90, 1);
}

TEST(AveragingPlanarLine, InvalidSamplesDoNotCountAndLeftoverPointsAreInvalid) {
    CScanDataBlock line = Line({{0, 9, 40, 0}, {1, 9, 50, 0}, {2, 9, 60, 1}});
    ResamplePlanarLineAveraging(line, Area(0, 20, 2, 1));
    ASSERT_EQ(line.points.size(), 11u);
    EXPECT_POINT(line.points[0], 0, 9, 0, 0) << "nothing valid in the window";
    EXPECT_POINT(line.points[1], 2, 9, 60, 1) << "window 1..2: only 60 is valid";
    EXPECT_POINT(line.points[10], 20, 9, 40, 0) << "left over: the first sample's values";
}

TEST(LineConverterChoice, ByTheModesFirstAxisAndTheModel) {
    tagSCANMODEINFO mode = {};
    mode.CoordSys[0] = PLANAR;
    EXPECT_EQ(ChooseLineConverter(mode, "QRN-520"), &ResamplePlanarLineAveraging);
    EXPECT_EQ(ChooseLineConverter(mode, "QRN-5200"), &ResamplePlanarLine);
    EXPECT_EQ(ChooseLineConverter(mode, "QRN-410"), &ResamplePlanarLine);
    mode.CoordSys[0] = ROTARY;
    EXPECT_EQ(ChooseLineConverter(mode, "QRN-520"), &ConvertRotaryLine);
}

} // namespace
