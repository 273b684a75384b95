// The camera-angle arithmetic of rotate drags and arrow keys.
#include "app/selection/CameraAngles.h"
#include "platform/core/system/KeyState.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Copies the three angles into a vector so that EXPECT_EQ compares all of them exactly and prints
// them on failure.
std::vector<float> V(const float a[3]) {
    return {a[0], a[1], a[2]};
}

TEST(CameraAngles, WrapIsOneStepIntoMinusToPlusThreeSixty) {
    // A value beyond plus or minus 360 moves by 360 only once: -800 becomes -440, still outside,
    // and 720.5 becomes 360.5, while 360 and -360 themselves stay.
    const float cases[][2] = {{-400, -40},  {400, 40},        {360, 360}, {-360, -360},
                              {-800, -440}, {720.5f, 360.5f}, {10, 10}};
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(WrapAngle(c[0]), c[1]) << c[0];
    }
}

TEST(CameraAngles, ADragTurnsHalfADegreePerPixel) {
    struct Case {
        int dx, dy;
        BOOL right;
        EGuideAxis guide;
        std::vector<float> result; // from (10, 20, 0)
    };
    // From (10, 20, 0) with dx -40 and dy 60, a plain drag takes dy/2 from angle 0 (giving -20)
    // and dx/2 from angle 2 (giving 20). With the right button, dx/2 comes off angle 1 instead
    // (giving 40). A guide keeps only its own turn.
    const Case cases[] = {
        {800, 0, FALSE, EGuideAxis::NONE, {10, 20, -40}}, // -400 wrapped once
        {-40, 60, FALSE, EGuideAxis::NONE, {-20, 20, 20}},
        {-40, 60, TRUE, EGuideAxis::NONE, {10, 40, 0}},
        {-40, 60, FALSE, EGuideAxis::ABOUT_Y, {10, 20, 20}},
        {-40, 60, TRUE, EGuideAxis::ABOUT_X, {-20, 20, 0}},
        {0, -1460, FALSE, EGuideAxis::NONE, {380, 20, 0}}, // 740 wrapped once
    };
    for (const Case& c : cases) {
        // One number names both deltas, so dx -40 and dy 60 show as -399940.
        SCOPED_TRACE(c.dx * 10000 + c.dy);
        float angles[3] = {10, 20, 0};
        TurnByDrag(angles, c.dx, c.dy, c.right, c.guide);
        EXPECT_EQ(V(angles), c.result);
    }
}

// Up raises angle 0 and stops at 180, and down stops at -90; a press already at the limit leaves
// the angle there.
TEST(CameraAngles, UpStopsAtOneEightyAndDownAtMinusNinety) {
    float angles[3] = {178, 0, 0};
    EXPECT_TRUE(TurnByArrowKey(angles, VK_UP, EGuideAxis::NONE));
    EXPECT_FLOAT_EQ(angles[0], 180);
    TurnByArrowKey(angles, VK_UP, EGuideAxis::NONE);
    EXPECT_FLOAT_EQ(angles[0], 180);
    angles[0] = -87;
    TurnByArrowKey(angles, VK_DOWN, EGuideAxis::NONE);
    EXPECT_FLOAT_EQ(angles[0], -90);
    TurnByArrowKey(angles, VK_DOWN, EGuideAxis::NONE);
    EXPECT_FLOAT_EQ(angles[0], -90);
}

TEST(CameraAngles, ArrowKeysFreeAndGuided) {
    struct Case {
        UINT key;
        EGuideAxis guide;
        std::vector<float> result; // from (0, 0, 358); 363 wraps to 3
    };
    // Free keys turn by 5 degrees (358 + 5 wraps to 3) and guided ones by 1. An up or down key
    // under a guide changes nothing but is still reported as handled.
    const Case cases[] = {
        {VK_LEFT, EGuideAxis::NONE, {0, 0, 3}},      {VK_RIGHT, EGuideAxis::NONE, {0, 0, 353}},
        {VK_LEFT, EGuideAxis::ABOUT_Y, {0, 0, 359}}, {VK_RIGHT, EGuideAxis::ABOUT_X, {-1, 0, 358}},
        {VK_UP, EGuideAxis::ABOUT_X, {0, 0, 358}},   {VK_DOWN, EGuideAxis::ABOUT_Y, {0, 0, 358}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        float angles[3] = {0, 0, 358};
        EXPECT_TRUE(TurnByArrowKey(angles, c.key, c.guide));
        EXPECT_EQ(V(angles), c.result);
    }
    float angles[3] = {1, 2, 3};
    // A key that is not an arrow returns FALSE and leaves all three angles as they were.
    EXPECT_FALSE(TurnByArrowKey(angles, 'A', EGuideAxis::NONE));
    EXPECT_EQ(V(angles), (std::vector<float>{1, 2, 3}));
}

} // namespace
