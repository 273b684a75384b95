// The plane scan-area tool and the plane line tool on a turntable mode, seen
// from the front (raw x to the right, raw y up, 1000 steps an inch).
#include "ScanToolFixture.h"
#include "app/selection/SelectLinePlanar.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Steps per pixel of the front view: a pixel is a millimetre.
constexpr int STEPS_PER_PIXEL = 40;

class PlaneToolTest : public ScanToolTest {
protected:
    void SetUp() override {
        ScanToolTest::SetUp();
        LookFromFront();
        mode = TurntableModeRecord();
    }
    // A drag from one pixel to another and the area it gives.
    BOOL Drag(CSelectPlanar& tool, POINT from, POINT to, int area[6]) {
        tool.OnViewChanged(Transform());
        tool.OnClick(from.x, from.y, &objects, Transform());
        tool.OnClick(to.x, to.y, &objects, Transform());
        return tool.AddArea(area, Transform());
    }
    tagSCANMODEINFO mode;
};

TEST_F(PlaneToolTest, OnlyATurntableAboutYHasPlaneGeometry) {
    for (int axis : {0, 1, 2}) {
        const tagSCANMODEINFO record = TurntableModeRecord(axis);
        CSelectPlanar tool(&device);
        EXPECT_EQ(tool.SetModeRecord(&record), axis == TURNTABLE_ABOUT_Y ? TRUE : FALSE) << axis;
    }
}

TEST_F(PlaneToolTest, TheToolShowsAnOrthographicViewWhileItIsOn) {
    screen->SetProjectionType(GLVIEW_PROJECTION_PERSPECTIVE);
    {
        CSelectPlanar tool(&device);
        ASSERT_TRUE(tool.SetModeRecord(&mode));
        tool.SetOption(TRUE);
        EXPECT_EQ(screen->GetProjectionType(), GLVIEW_PROJECTION_ORTHOGRAPHIC);
        EXPECT_TRUE(tool.IsEnabled());
    }
    EXPECT_EQ(screen->GetProjectionType(), GLVIEW_PROJECTION_PERSPECTIVE);
}

TEST_F(PlaneToolTest, ADragBecomesABoxInStepsClampedToTheHardClip) {
    CSelectPlanar tool(&device);
    ASSERT_TRUE(tool.SetModeRecord(&mode));
    struct Case {
        const char* name;
        POINT from, to;
        BOOL added;
        int area[6]; // expected within a pixel's steps
    } cases[] = {
        {"inside", {55, 45}, {70, 20}, TRUE, {197, 197, -300, 787, 1181, 600}},
        {"dragged right to left", {70, 20}, {55, 45}, TRUE, {197, 197, -300, 787, 1181, 600}},
        {"beyond the clip", {10, 45}, {95, 5}, TRUE, {-500, 197, -300, 1000, 1500, 600}},
        {"no height", {55, 45}, {70, 45}, FALSE, {}},
        {"a line once clamped", {80, 45}, {95, 20}, FALSE, {}},
    };
    for (const Case& c : cases) {
        int area[6] = {};
        EXPECT_EQ(Drag(tool, c.from, c.to, area), c.added) << c.name;
        EXPECT_EQ(tool.GetState(), 0) << c.name;
        if (c.added) {
            for (int k = 0; k < 6; ++k) {
                EXPECT_NEAR(area[k], c.area[k], STEPS_PER_PIXEL) << c.name << " value " << k;
            }
        }
    }
    // Each box: a solid, an outline and four arrows in one buffer.
    EXPECT_EQ(tool.GetPlanarAreas().size(), 3u);
    EXPECT_EQ(Buffers()->GetCount(), 9);
    EXPECT_EQ(tool.GetPlanarAreas()[0].pSolid->GetIndexArray()->GetCount(), 6);
}

TEST_F(PlaneToolTest, PixelsAndStepsConvertBothWays) {
    CSelectPlanar tool(&device);
    ASSERT_TRUE(tool.SetModeRecord(&mode));
    tool.OnViewChanged(Transform());
    EXPECT_EQ(tool.GetSurfaceIndex(), 0);
    const int raw[3] = {600, 900, 0};
    POINT pixel{};
    tool.RawToPixel(raw, &pixel, 0, Transform());
    int back[3];
    EXPECT_EQ(tool.PixelToRaw(&pixel, back, Transform()), 1);
    EXPECT_NEAR(back[0], 600, STEPS_PER_PIXEL);
    EXPECT_NEAR(back[1], 900, STEPS_PER_PIXEL);
    EXPECT_EQ(back[2], 0);
}

// The camera a little off the turntable position (the guide turns it
// freely): the steps under a pixel of the depth-0 plane are still found,
// the clip's depth adding nothing to the scale.
TEST_F(PlaneToolTest, PixelsConvertBackWhenTheCameraIsOffThePosition) {
    CSelectPlanar tool(&device);
    ASSERT_TRUE(tool.SetModeRecord(&mode));
    for (const float degrees : {15.0f, -20.0f}) {
        tagGLVIEW_CAMERA camera = *Transform()->GetCamera();
        const float a = degrees * 3.14159265f / 180.0f;
        camera.eye[0] = 100.0f * std::sin(a);
        camera.eye[1] = -100.0f * std::cos(a);
        screen->SetCamera(&camera, 0.0f, 0.0f, 0.0f);
        tool.OnViewChanged(Transform());
        // The position in front (0, or the full turn 8 from the other side).
        ASSERT_EQ(tool.GetSurfaceIndex() % 8, 0) << degrees;
        const int raw[3] = {600, 900, 0};
        POINT pixel{};
        tool.RawToPixel(raw, &pixel, tool.GetSurfaceIndex(), Transform());
        int back[3];
        tool.PixelToRaw(&pixel, back, Transform());
        EXPECT_NEAR(back[0], 600, 2 * STEPS_PER_PIXEL) << degrees;
        EXPECT_NEAR(back[1], 900, 2 * STEPS_PER_PIXEL) << degrees;
    }
}

TEST_F(PlaneToolTest, TheSurfaceIndexFollowsTheCameraRoundTheTable) {
    CSelectPlanar tool(&device);
    ASSERT_TRUE(tool.SetModeRecord(&mode));
    tagGLVIEW_CAMERA camera = *Transform()->GetCamera();
    camera.eye[0] = 100.0f; // from +x: a quarter turn
    camera.eye[1] = 0.0f;
    screen->SetCamera(&camera, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(tool.UpdateSurfaceIndex(Transform()), 2);
    EXPECT_EQ(tool.GetSurfaceIndex(), 2);
}

TEST_F(PlaneToolTest, ALineHeldVerticalOnEqualMovementKeepsItsX) {
    CSelectLinePlanar tool(&device, &objects);
    ASSERT_TRUE(tool.SetModeRecord(&mode));
    tool.SetOption(TRUE);
    EXPECT_TRUE(tool.IsCursorShown());
    const int overlays = Buffers()->GetCount();
    int area[6];
    EXPECT_FALSE(tool.AddArea(area, Transform())); // nothing dragged
    tool.OnClick(55, 45, Transform(), 0);
    tool.OnClick(65, 35, Transform(), 0); // as far across as up
    ASSERT_TRUE(tool.AddArea(area, Transform()));
    EXPECT_EQ(area[0], area[3]);
    EXPECT_LT(area[1], area[4]);
    EXPECT_EQ(area[2], -300);
    EXPECT_EQ(area[5], 600);

    tool.OnClick(55, 45, Transform(), 0);
    tool.OnClick(75, 40, Transform(), 0); // mostly across
    ASSERT_TRUE(tool.AddArea(area, Transform()));
    EXPECT_EQ(area[1], area[4]);
    EXPECT_LT(area[0], area[3]);
    // A band and two arrows each, no outline.
    EXPECT_EQ(Buffers()->GetCount(), overlays + 4);
    EXPECT_EQ(tool.GetPlanarAreas()[1].pOutline, nullptr);
    tool.SetOption(FALSE);
    EXPECT_FALSE(tool.IsCursorShown());
}

} // namespace
