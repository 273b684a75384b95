// Conversions and shapes shared by the scan-area tools.
#include "app/rescan/tests/RescanModeRecords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

TEST(ScanAreaGeometry, RotaryRawAndWorldConvertBothWays) {
    const tagSCANMODEINFO mode = RotaryModeRecord();
    struct Case {
        int raw[3];
        float world[3];
    } cases[] = {
        {{900, 2540, 5080}, {129.032f, 0.0f, 64.516f}}, // a quarter turn
        {{1800, 0, 1000}, {0.0f, 25.4f, 0.0f}},         // half a turn
        {{0, -1000, 1000}, {0.0f, -25.4f, -25.4f}},     // start, below the axis origin
    };
    for (const Case& c : cases) {
        float world[3] = {};
        RotaryRawToWorld(mode, c.raw, world);
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(world[k], c.world[k], 0.001f) << c.raw[0] << " axis " << k;
        }
        int raw[3] = {};
        RotaryWorldToRaw(mode, world, raw);
        const int back = raw[0] == 3600 ? 0 : raw[0]; // 360 degrees is 0
        EXPECT_EQ(back, c.raw[0]);
        EXPECT_NEAR(raw[1], c.raw[1], 1);
        EXPECT_NEAR(raw[2], c.raw[2], 1);
    }
}

// Objects not stood upright (a document begun with a scan that was not
// turned): a rotary object's world position is its own frame's, the height
// along y; the raw steps are the same as for the upright objects.
TEST(ScanAreaGeometry, RotaryConversionsFollowTheObjectsRotation) {
    const tagSCANMODEINFO mode = RotaryModeRecord();
    const int raw[3] = {900, 2540, 1000}; // a quarter turn, 64.516 mm up, 25.4 mm out
    const float unturned[3] = {0.0f, 0.0f, 0.0f};
    const float turned[3] = {90.0f, 0.0f, 30.0f};
    struct Case {
        const float* rotation;
        float world[3];
    } cases[] = {
        {unturned, {25.4f, 64.516f, 0.0f}},
        {turned, {21.997f, 12.7f, 64.516f}},
    };
    for (const Case& c : cases) {
        float world[3] = {};
        RotaryRawToWorld(mode, raw, world, c.rotation);
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(world[k], c.world[k], 0.001f) << "axis " << k;
        }
        int back[3] = {};
        RotaryWorldToRaw(mode, world, back, c.rotation);
        EXPECT_NEAR(back[0], raw[0], 1);
        EXPECT_NEAR(back[1], raw[1], 1);
        EXPECT_NEAR(back[2], raw[2], 1);
        float upright[3] = {};
        WorldToUpright(c.rotation, world, upright);
        EXPECT_NEAR(upright[2], 64.516f, 0.001f) << "the height up";
    }
}

TEST(ScanAreaGeometry, ConversionsLeaveTheOutputAloneForModesWithoutThatGeometry) {
    tagSCANMODEINFO plane = TurntableModeRecord(0);
    const int raw[3] = {10, 20, 30};
    float world[3] = {7, 8, 9};
    RotaryRawToWorld(plane, raw, world);
    PlaneRawToWorld(plane, raw, world, 0);
    EXPECT_EQ(world[0], 7);
    int out[3] = {1, 2, 3};
    RotaryWorldToRaw(plane, world, out);
    PlaneWorldToRaw(plane, world, out, 0);
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(out[2], 3);
}

TEST(ScanAreaGeometry, PlaneRawToWorldPutsHeightUpAndDepthTowardsTheViewer) {
    const tagSCANMODEINFO mode = TurntableModeRecord();
    const int raw[3] = {1000, 2000, 500};
    float world[3] = {};
    PlaneRawToWorld(mode, raw, world, 0);
    EXPECT_NEAR(world[0], 25.4f, 1e-4);
    EXPECT_NEAR(world[1], -12.7f, 1e-4); // minus the depth
    EXPECT_NEAR(world[2], 50.8f, 1e-4);  // the height

    // A quarter turn of the table (2 of 8 positions) turns x into depth.
    PlaneRawToWorld(mode, raw, world, 2);
    EXPECT_NEAR(world[0], 12.7f, 1e-3);
    EXPECT_NEAR(world[1], 25.4f, 1e-3);
    EXPECT_NEAR(world[2], 50.8f, 1e-3);
}

TEST(ScanAreaGeometry, PlaneWorldToRawUndoesRawToWorldOnEveryTablePosition) {
    const tagSCANMODEINFO mode = TurntableModeRecord();
    const int raw[3] = {1234, 2345, 456};
    for (int surface = 0; surface < 8; ++surface) {
        float world[3] = {};
        PlaneRawToWorld(mode, raw, world, surface);
        int back[3] = {};
        PlaneWorldToRaw(mode, world, back, surface);
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(back[k], raw[k], 1) << "surface " << surface << " axis " << k;
        }
    }
}

TEST(ScanAreaGeometry, BoxCornersRunAroundTheLowerThenTheUpperFace) {
    const int p[3] = {1, 2, 3};
    const int q[3] = {4, 5, 6};
    int c[8][3];
    BoxCorners(p, q, c);
    const int expected[8][3] = {{1, 2, 3}, {1, 5, 3}, {4, 5, 3}, {4, 2, 3},
                                {1, 2, 6}, {1, 5, 6}, {4, 5, 6}, {4, 2, 6}};
    EXPECT_EQ(std::memcmp(c, expected, sizeof(c)), 0);
}

TEST(ScanAreaGeometry, SurfaceIndexFollowsTheCameraAroundTheTable) {
    const float target[3] = {0, 0, 0};
    struct Case {
        int rotateAxis;
        float eye[3];
        int index;
    } cases[] = {
        {2, {0, -1, 0}, 0}, {2, {1, 0, 0}, 2},
        {2, {-1, 0, 0}, 6}, {2, {-0.001f, -1, 0}, 8}, // within half a position of 360 degrees
        {1, {0, 0, 1}, 0},  {1, {0, 1, 0}, 2},
        {1, {0, -1, 0}, 6}, // a negative angle plus a revolution
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SurfaceIndexFromCamera(TurntableModeRecord(c.rotateAxis), target, c.eye), c.index)
            << c.eye[0] << ", " << c.eye[1] << ", " << c.eye[2];
    }
}

TEST(ScanAreaGeometry, ClampKeepsEachValueInsideTheHardClip) {
    const tagSCANMODEINFO mode = TurntableModeRecord();
    int raw[3] = {-700, 9000, 100};
    ClampToHardClip(mode, raw);
    EXPECT_EQ(raw[0], -500);
    EXPECT_EQ(raw[1], 1500);
    EXPECT_EQ(raw[2], 100);
}

TEST(ScanAreaGeometry, SectorArcStepsFiveDegreesAndEndsAtTheEndAngle) {
    const tagSCANMODEINFO mode = RotaryModeRecord(); // step 50
    EXPECT_EQ(SectorArcAngles(mode, 100, 220), (std::vector<int>{100, 150, 200, 220}));
    // An exact multiple: the last inside the loop is the end less one step.
    EXPECT_EQ(SectorArcAngles(mode, 100, 200), (std::vector<int>{100, 150, 200}));
    // The same angle: just the end.
    EXPECT_EQ(SectorArcAngles(mode, 300, 300), (std::vector<int>{300}));
    // An end below the start runs through the end of the revolution.
    EXPECT_EQ(SectorArcAngles(mode, 3500, 60), (std::vector<int>{3500, 3550, 3600, 3650, 3660}));
}

TEST(ScanAreaGeometry, OnlyModesWithAnArcStepOrATableAboutYHaveGeometry) {
    tagSCANMODEINFO rotary = RotaryModeRecord();
    EXPECT_TRUE(HasRotaryGeometry(rotary));
    rotary.Resolution[0] = 71; // less than one step per 5 degrees
    EXPECT_FALSE(HasRotaryGeometry(rotary));
    rotary.Resolution[0] = 72;
    EXPECT_TRUE(HasRotaryGeometry(rotary));
    EXPECT_FALSE(HasRotaryGeometry(TurntableModeRecord()));
    EXPECT_TRUE(HasPlaneGeometry(TurntableModeRecord()));
    EXPECT_FALSE(HasPlaneGeometry(TurntableModeRecord(1)));
    EXPECT_FALSE(HasPlaneGeometry(TurntableModeRecord(0)));
}

TEST(ScanAreaGeometry, InterpolationInStepsSurvivesEqualEnds) {
    EXPECT_EQ(InterpolateSteps(100, 200, 15, 10, 20), 150);
    EXPECT_EQ(InterpolateSteps(100, 200, 10, 10, 10), 100);
    EXPECT_EQ(InterpolateSteps(-100, 100, 1, 0, 3), -34);
    EXPECT_EQ(InterpolateSteps(2000000000, -2000000000, 3, 0, 4), -1000000000);
}

} // namespace
