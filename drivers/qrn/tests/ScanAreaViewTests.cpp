// The family-QRN scan-area views: guide circles by model (the rotary view
// without the turntable's edge), the ruler spacing, the 3-degree turn of a
// horizontal drag kept across the views, where rotary and planar areas
// lie, and the preview points of the first area.
#include "ModeRecords.h"

#include "drivers/framework/ScanModeInfo.h"
#include "drivers/framework/tests/PreviewPicture.h"
#include "drivers/framework/tests/ScanRecorder.h"
#include "drivers/framework/view/rulers/RulerLabels.h"
#include "drivers/qrn/QRNRecords.h"
#include "drivers/qrn/ScanParamQRN.h"
#include "drivers/qrn/view/AreaObject3DPlanar.h"
#include "drivers/qrn/view/AreaObject3DRotary.h"
#include "drivers/qrn/view/GuideCircles.h"
#include "drivers/qrn/view/ViewScreen3DPlanar.h"
#include "drivers/qrn/view/ViewScreen3DRotary.h"
#include "platform/geometry/3DTransform.h"
#include "platform/geometry/Matrix4.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// The exact inch, used to give the pixel densities per millimetre and to turn the millimetre radii
// into the model's inches.
constexpr double kMmPerInch = 25.4;

// The span is copied into a vector so that EXPECT_EQ compares its contents. The second argument is
// "QRN-0" in every case.
std::vector<int> Radii(const char* model) {
    const std::span<const int> radii = GuideCircleRadii(model, "QRN-0");
    return std::vector<int>(radii.begin(), radii.end());
}

// The name has to match in full. A trailing space, an extra digit or a missing digit gives no
// circles, while "QRN-410B" gets the same rows as "QRN-410".
TEST(GuideCircles, RowsByModel) {
    const struct {
        const char* model;
        std::vector<int> radii;
    } cases[] = {
        {"QRN-520", {30, 65, 100, 127}},
        {"QRN-520 ", {}},
        {"QRN-410", {15, 35, 55, 65}},
        {"QRN-410B", {15, 35, 55, 65}},
        {"QRN-41", {}},
        {"QRN-930", {35, 75, 115, 127}},
        {"QRN-9300", {}},
        {"QRN-0", {30, 55, 65}},
        {"QRN-00", {}},
        {"QRN-777", {}},
        {"", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Radii(c.model), c.radii) << c.model;
    }
    EXPECT_TRUE(GuideCircleRadii(nullptr, "QRN-0").empty());
}

TEST(RulerSpacing, TheFirstLongerThanFifteenPixels) {
    // pixelsPerInch, metric, the spacing chosen (mm or inches).
    const struct {
        double pixelsPerInch;
        BOOL metric;
        double spacing;
    } cases[] = {
        {4 * kMmPerInch, 1, 5},       // 1 mm = 4 px: 5 mm = 20 px
        {2.9 * kMmPerInch, 1, 10},    // 5 mm = 14.5 px is not enough
        {100, 0, 0.2},                // 0.1 in = 10 px, 0.2 in = 20 px
        {0.01, 1, 0},                 // nothing is long enough
        {16 * kMmPerInch, 1, 1},      // 1 mm = 16 px, 0.5 mm = 8 px
        {1000 * kMmPerInch, 1, 0.05}, // 0.02 mm is less than a machine step
        {0.5, 0, 40},                 // 40 in = 20 px
    };
    for (const auto& c : cases) {
        // The value is in millimetres when metric is set and in inches otherwise. It is 0 when no
        // candidate reaches the length in pixels.
        EXPECT_DOUBLE_EQ(
            CViewScreen3DQRN::RulerSpacing(c.metric, 1016,
                                           [&](double inches) { return inches * c.pixelsPerInch; })
                .value,
            c.spacing)
            << c.pixelsPerInch;
    }
}

TEST(RulerTicks, EveryFiftyMillimetresAndTheTopOfTheRange) {
    // 0 to 205 mm on an axis of 1016 steps per inch (40 steps a millimetre).
    const RulerStep fifty{50, 50 * 0.03937008};
    // With 40 steps a millimetre, 8200 steps is 205 mm. That top is not a multiple of 50, so an
    // extra tick is added there.
    const auto ticks = CViewScreen3DQRN::RulerTicks(0, 8200, 1016, fifty, 1);
    std::vector<double> values;
    std::vector<int64_t> steps;
    for (const auto& tick : ticks) {
        values.push_back(tick.value);
        steps.push_back(tick.steps);
    }
    const std::vector<double> expected{0, 50, 100, 150, 200, 205};
    ASSERT_EQ(values.size(), expected.size());
    for (size_t i = 0; i < values.size(); ++i) {
        EXPECT_NEAR(values[i], expected[i], 1e-9) << i;
    }
    // Each tick's step count is its value in millimetres times 40. For example, 150 mm is 6000
    // steps.
    EXPECT_EQ(steps, (std::vector<int64_t>{0, 2000, 4000, 6000, 8000, 8200}));
    // Only the extra tick at the top of the range carries the end mark, not the regular tick at
    // 200.
    EXPECT_TRUE(ticks.back().end);
    EXPECT_FALSE(ticks[4].end);
    // A range ending on a tick has no end mark.
    const RulerStep inch{1, 1};
    // The range 1016 to 3048 runs from one inch to three. Its three ticks count from the range's
    // start: 0, 1 and 2 inches.
    EXPECT_EQ(CViewScreen3DQRN::RulerTicks(1016, 3048, 1016, inch, 0).size(), 3u);
    EXPECT_DOUBLE_EQ(CViewScreen3DQRN::RulerTicks(1016, 3048, 1016, inch, 0)[2].value, 2.0);
    // A default step gives no ticks at all, not an endless loop.
    EXPECT_TRUE(CViewScreen3DQRN::RulerTicks(0, 8200, 1016, RulerStep{}, 1).empty());
}

// The tolerance of 1e-4 allows for the float rounding in the sine and cosine.
void ExpectPoint(const float p[3], float x, float y, float z) {
    EXPECT_NEAR(p[0], x, 1e-4f);
    EXPECT_NEAR(p[1], y, 1e-4f);
    EXPECT_NEAR(p[2], z, 1e-4f);
}

TEST(RotaryArea, ATurnPositionLiesWhereThePreviewShowsIt) {
    const tagSCANMODEINFO mode = RotaryRecord();
    float p[3];
    // The preview shows turn t at (r sin t, -r cos t, h).
    CAreaObject3DRotary::TurnPoint(&mode, 0, 2.0f, 1.5f, p);
    ExpectPoint(p, 0, -2, 1.5f);
    // Position 900 lands at r sin t = 2 and -r cos t = 0, a quarter turn on.
    CAreaObject3DRotary::TurnPoint(&mode, 900, 2.0f, 0, p);
    ExpectPoint(p, 2, 0, 0);
    CAreaObject3DRotary::TurnPoint(&mode, 1800, 2.0f, 0, p);
    ExpectPoint(p, 0, 2, 0);
}

TEST(RotaryArea, ArcsRunThroughTheEndOfTheTurn) {
    const tagSCANMODEINFO mode = RotaryRecord();
    // The area starts at 3400 and ends at 200, so it runs through the end of the turn.
    tagSCAN_AREA area = MakeBoxArea(3400, 0, 200, 100, 0, 10, 10);
    const std::vector<int64_t> arc = CAreaObject3DRotary::ArcPositions(&mode, &area);
    ASSERT_GE(arc.size(), 4u);
    EXPECT_EQ(arc.front(), 3400);
    EXPECT_EQ(arc.back(), 200);
    // Whole degrees (10 steps) in between, ascending within each run.
    for (size_t i = 1; i + 1 < arc.size(); ++i) {
        EXPECT_EQ(arc[i] % 10, 0) << i;
    }
    // Both 3600 and 0 appear, so the wrapped arc is made of two runs: 3400 to 3600, then 0 to 200.
    EXPECT_NE(std::find(arc.begin(), arc.end(), 3600), arc.end());
    EXPECT_NE(std::find(arc.begin(), arc.end(), 0), arc.end());
}

TEST(PlanarArea, AQuarterTurnSurfaceIsTurnedNinetyDegrees) {
    const tagSCANMODEINFO mode = PlanarRecord();
    tagSCAN_AREA area = MakeBoxArea(-500, 0, 500, 100, 0, 10, 10);
    // A quarter of the mode's rotation resolution becomes a surface angle of 90 degrees.
    area.nSurfaceAngle = mode.AxisRotReso / 4;
    const double degrees = CAreaObject3DPlanar::SurfaceDegrees(&mode, &area);
    EXPECT_DOUBLE_EQ(degrees, 90.0);
    float p[3];
    // One inch across the plane, two up, three deep: (1, -3, 2) turned by 90.
    CAreaObject3DPlanar::PlanePoint(&mode, degrees, 2032, 2032, 3048, p);
    // Turning about z by 90 degrees maps (x, y) to (-y, x), so (1, -3) becomes (3, 1), and the
    // height 2 stays.
    ExpectPoint(p, 3, 1, 2);
    CAreaObject3DPlanar::PlanePoint(&mode, 0, 2032, 2032, 3048, p);
    // At angle 0 the plane point is left unturned.
    ExpectPoint(p, 1, -3, 2);
}

TEST(PlanarArea, TheCAngleTurnsTheSurfaceOfAnACUnitMode) {
    tagSCANMODEINFO mode = PlanarRecord();
    mode.RotateAxis = ROTATE_AXIS_AC;
    // The C axis takes 3600 steps a turn, so 1800 steps is half a turn.
    mode.ACUnit[AC_C_STEPS_PER_TURN] = 3600;
    tagSCAN_AREA areas[2] = {};
    areas[0] = MakeBoxArea(-500, 0, 500, 100, 0, 10, 10);
    areas[0].nSize = SCAN_AREA_AC_SIZE;
    areas[0].nSurfaceAngle = 90; // not used with the unit
    SetAreaACAngles(&areas[0], 0, 1800);
    // In an A/C-unit mode the C angle alone gives the surface angle: 1800 / 3600 × 360 = 180
    // degrees.
    EXPECT_DOUBLE_EQ(CAreaObject3DPlanar::SurfaceDegrees(&mode, &areas[0]), 180.0);
}

// Views over the off-screen picture dialog.
class QRNViewTest : public preview::CPictureDialogTest {
protected:
    // The mode info and the parameter holder are passed to the view by pointer, so they are kept
    // in members. Init's result is stored for the caller to assert.
    template <class Screen, class Param>
    std::unique_ptr<Screen> MakeView(const tagSCANMODEINFO& mode,
                                     const std::vector<tagSCAN_AREA>& areas, const char* model) {
        m_info.Set(mode);
        m_param = std::make_unique<Param>(&m_info);
        const std::vector<int32_t> block = MakeScanBlock(areas);
        m_param->SetBlock(reinterpret_cast<const tagSCAN_PARAM*>(block.data()));
        auto view = std::make_unique<Screen>(&m_dialog);
        m_bInit = view->Init(Picture(), &m_info.GetConverted(), m_param.get(), model, 1);
        return view;
    }
    // Whether the pictures differ within a pixel of p.
    static bool DiffersNear(const preview::CPicture& a, const preview::CPicture& b, POINT p) {
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                if (a.At(p.x + dx, p.y + dy) != b.At(p.x + dx, p.y + dy)) {
                    return true;
                }
            }
        }
        return false;
    }
    // The pixel of a model point (inches) in the view's main camera.
    static POINT Pixel(CViewScreen3DQRN& view, float x, float y, float z) {
        const float model[3] = {x, y, z};
        float ndc[3];
        view.GetTransform()->WorldToNDC(model, ndc, nullptr);
        POINT pixel;
        view.GetTransform()->NDCToPixel(ndc, &pixel);
        return pixel;
    }

    CScanModeInfo m_info;
    std::unique_ptr<CScanParam> m_param;
    BOOL m_bInit = 0;
};

// In the top view, a drag with no horizontal part does nothing. A horizontal drag of any length
// turns the table by 3 degrees, and only its direction counts.
TEST_F(QRNViewTest, HorizontalDragsTurnThreeDegreesKeptAcrossTheViews) {
    auto view = MakeView<CViewScreen3DRotary, CScanParamRotary>(
        RotaryRecord(), {MakeBoxArea(0, 0, 3600, 4000, 0, 18, 40)}, "QRN-520");
    ASSERT_TRUE(m_bInit);
    view->SetTopView(1);
    int changed = 0;
    view->OnLButtonDown(MK_LBUTTON, POINT{120, 100}, &changed);
    view->OnMouseMove(MK_LBUTTON, POINT{120, 40}, nullptr, &changed); // vertical: nothing
    EXPECT_EQ(view->GetTurntableAngle(), 0.0f);
    // Left by 10 pixels and by 1: +3 each; right by 30: -3.
    for (const int x : {110, 109, 139}) {
        view->OnMouseMove(MK_LBUTTON, POINT{x, 40}, nullptr, &changed);
    }
    view->OnLButtonUp(MK_LBUTTON, POINT{139, 40}, nullptr, &changed);
    EXPECT_FLOAT_EQ(view->GetTurntableAngle(), 3.0f);
    float expected[16];
    // The turn appears as an extra rotation about z, compared here with a freshly built 4×4
    // matrix.
    MakeRotationZ(expected, 3.0f * GLVIEW_DEG_TO_RAD);
    const float* extra = view->GetTransform()->GetExtraRotation();
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(extra[i], expected[i], 1e-5f) << i;
    }
    // Switching to the front view keeps both the angle and the matrix.
    view->SetTopView(0);
    EXPECT_FLOAT_EQ(view->GetTurntableAngle(), 3.0f);
    extra = view->GetTransform()->GetExtraRotation();
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(extra[i], expected[i], 1e-5f) << "front view " << i;
    }
}

TEST_F(QRNViewTest, TheRotaryViewLeavesOutTheTurntablesEdge) {
    const tagSCANMODEINFO mode = RotaryRecord();
    std::unique_ptr<CViewScreen3DRotary> view;
    // Two pictures of the same area: "QRN-777" has no guide circles, so its picture is the
    // baseline for the model that has them.
    preview::CPicture circles(400, 300), none(400, 300);
    view = MakeView<CViewScreen3DRotary, CScanParamRotary>(
        mode, {MakeBoxArea(0, 0, 3600, 4000, 0, 18, 40)}, "QRN-777");
    ASSERT_TRUE(m_bInit);
    view->SetTopView(1);
    view->DrawAreas(none.DC());
    view = MakeView<CViewScreen3DRotary, CScanParamRotary>(
        mode, {MakeBoxArea(0, 0, 3600, 4000, 0, 18, 40)}, "QRN-520");
    view->SetTopView(1);
    view->DrawAreas(circles.DC());
    // The model works in inches, so the radii in millimetres are converted before projecting.
    const auto inches = [](int mm) { return static_cast<float>(mm / kMmPerInch); };
    EXPECT_TRUE(DiffersNear(circles, none, Pixel(*view, inches(100), 0, 0)));
    EXPECT_TRUE(DiffersNear(circles, none, Pixel(*view, 0, inches(30), 0)));
    // The 127 mm row matches the turntable's edge, which the rotary view leaves out, so nothing
    // differs there.
    EXPECT_FALSE(DiffersNear(circles, none, Pixel(*view, 0, inches(127), 0)));
}

TEST_F(QRNViewTest, ThePlanarViewDrawsEveryCircle) {
    const tagSCANMODEINFO mode = PlanarRecord();
    std::unique_ptr<CViewScreen3DPlanar> view;
    preview::CPicture circles(400, 300), none(400, 300);
    const tagSCAN_AREA area = MakeBoxArea(-500, 0, 500, 100, 0, 10, 10);
    view = MakeView<CViewScreen3DPlanar, CScanParamPlanar>(mode, {area}, "QRN-777");
    ASSERT_TRUE(m_bInit);
    view->SetTopView(1);
    view->DrawAreas(none.DC());
    view = MakeView<CViewScreen3DPlanar, CScanParamPlanar>(mode, {area}, "QRN-520");
    view->SetTopView(1);
    view->DrawAreas(circles.DC());
    const float edge = static_cast<float>(127 / kMmPerInch);
    // The planar view draws the 127 mm circle that the rotary view leaves out.
    EXPECT_TRUE(DiffersNear(circles, none, Pixel(*view, -edge, 0, 0)));
}

TEST(RulerX, MovesLeftOnlyForLabelsThatWouldNotKeepTheMargin) {
    // A label's left edge lies past the ruler's pixel and the rulers' gap.
    const int beside = 1 + CRulerLabels::LINE_GAP;
    // The widest label that still keeps the margin with the ruler at its default place.
    const int fits = CViewScreen3DQRN::RULER_RIGHT - beside - CViewScreen3DQRN::RULER_LABEL_MARGIN;
    EXPECT_EQ(CViewScreen3DQRN::RulerX(400, 0), 375);
    EXPECT_EQ(CViewScreen3DQRN::RulerX(400, fits), 375);
    // Each pixel of label beyond that width moves the ruler one pixel left.
    EXPECT_EQ(CViewScreen3DQRN::RulerX(400, fits + 1), 374);
    EXPECT_EQ(CViewScreen3DQRN::RulerX(400, 40), 400 - 3 - 40 - beside);
}

// Every label of the height ruler lies whole in the view, clear of its right
// edge: no ink in the margin, and the widest label ("203.2", the top of the
// range in millimetres, and "8" in inches) drawn right of the ruler.
TEST_F(QRNViewTest, HeightRulerLabelsKeepClearOfTheRightEdge) {
    // Both units are checked, because the widest label differs between millimetres and inches.
    for (const BOOL metric : {TRUE, FALSE}) {
        m_info.Set(RotaryRecord());
        m_param = std::make_unique<CScanParamRotary>(&m_info);
        const std::vector<int32_t> block =
            MakeScanBlock({MakeBoxArea(0, 0, 3600, 4000, 0, 18, 40)});
        m_param->SetBlock(reinterpret_cast<const tagSCAN_PARAM*>(block.data()));
        CViewScreen3DRotary view(&m_dialog);
        ASSERT_TRUE(view.Init(Picture(), &m_info.GetConverted(), m_param.get(), "QRN-777", metric));
        view.SetTopView(0);
        const int width = view.GetViewRect().Width();
        const int height = view.GetViewRect().Height();
        preview::CPicture picture(width, height);
        view.DrawAreas(picture.DC());
        int rightmostInk = -1;
        for (int y = 0; y < height; ++y) {
            // Only the right half is scanned for non-white pixels, so the rightmost ink found
            // belongs to the ruler's labels.
            for (int x = width / 2; x < width; ++x) {
                if (picture.At(x, y) != RGB(255, 255, 255))
                    rightmostInk = std::max(rightmostInk, x);
            }
        }
        // The ink must lie right of the ruler line, which shows the labels were drawn, and must
        // stay out of the margin.
        EXPECT_GT(rightmostInk, width - CViewScreen3DQRN::RULER_RIGHT)
            << "labels right of the ruler";
        EXPECT_LT(rightmostInk, width - CViewScreen3DQRN::RULER_LABEL_MARGIN)
            << (metric ? "millimetres" : "inches");
    }
}

TEST_F(QRNViewTest, PreviewPointsBelongToTheFirstArea) {
    auto view = MakeView<CViewScreen3DRotary, CScanParamRotary>(
        RotaryRecord(), {MakeBoxArea(0, 0, 3600, 4000, 0, 18, 40)}, "QRN-777");
    ASSERT_TRUE(m_bInit);
    view->SetTopView(1);
    preview::CPicture before(400, 300), with(400, 300), cleared(400, 300);
    view->DrawAreas(before.DC());
    // Both points are in inches at height 2. Their midpoint (0, 1, 2) lies on the line joining
    // them.
    const float a[3] = {1, 1, 2}, b[3] = {-1, 1, 2};
    view->AddPreviewPoint(a);
    view->AddPreviewPoint(b);
    view->DrawAreas(with.DC());
    // The points are joined by a black line in arrival order.
    const POINT mid = Pixel(*view, 0, 1, 2);
    EXPECT_EQ(with.At(mid), RGB(0, 0, 0));
    view->ClearPreviewPoints();
    view->DrawAreas(cleared.DC());
    // Clearing gives back the exact picture drawn before any points were added.
    EXPECT_EQ(cleared.Pixels(), before.Pixels());
}

} // namespace
