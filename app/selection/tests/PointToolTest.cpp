// The point tool and the surface cursor it shares with the line tools.
#include "ScanToolFixture.h"
#include "app/selection/SelectPoint.h"
#include "app/selection/tests/RecordingOverlay.h"
#include "model/ModelPreferences.h"
#include "model/tests/SurfaceFixtures.h"
#include "platform/core/resources/Language.h"

#include <gtest/gtest.h>

namespace {

// Mode 0 rotary, mode 1 plane on a turntable, as the point tool expects them.
class PointToolTest : public ScanToolTest {
protected:
    // Both modes are handed over together, and SetScanModes must accept them before any click, or
    // every test stops here.
    void SetUp() override {
        ScanToolTest::SetUp();
        modes[0] = RotaryModeRecord();
        modes[1] = TurntableModeRecord();
        tool = std::make_unique<CSelectPoint>(&device, &objects);
        ASSERT_TRUE(tool->SetScanModes(modes, 2));
    }
    void TearDown() override {
        // The tool goes first, while the device and buffer list that its destructor takes its
        // overlay out of still exist.
        tool.reset();
        ScanToolTest::TearDown();
    }
    // An object of the class whose display is a square around (cx, cy) at z.
    template <typename Object> Object* AddObject(float cx, float cy, float z, int surface = 0) {
        // Each side of the square is 10 wide, so a square at cx -20 spans x -25 to -15, flat at
        // height z.
        auto* object = new Object;
        object->Reset();
        // The surface index set here is what AddPoint reports back for a click on this object.
        object->GetAreaParam()->nSurfaceIndex = surface;
        object->m_pBuffer = AddSurface(
            {{cx - 5, cy - 5, z}, {cx + 5, cy - 5, z}, {cx + 5, cy + 5, z}, {cx - 5, cy + 5, z}});
        objects.Add(object);
        return object;
    }

    tagSCANMODEINFO modes[2];
    std::unique_ptr<CSelectPoint> tool;
};

TEST_F(PointToolTest, AClickPicksTheModeAndSurfaceOfTheObjectUnderIt) {
    AddObject<C3DRectObject>(-20, 0, 10, 3);
    AddObject<C3DRotaryObject>(20, 0, 10);
    // The test expects x 30 to land on the plane object around x -20 (surface 3) and x 70 on the
    // rotary one around x 20.
    struct Case {
        POINT click;
        int mode;
        int surface;
    } cases[] = {{{30, 50}, 1, 3}, {{70, 50}, 0, 0}};
    int area[6];
    int mode = -1, surface = -1;
    for (const Case& c : cases) {
        tool->OnClick(c.click.x, c.click.y, Transform(), 0);
        ASSERT_TRUE(tool->AddPoint(area, Transform(), &mode, &surface));
        EXPECT_EQ(mode, c.mode);
        EXPECT_EQ(surface, c.surface);
        // A point is a box with no width or depth: x and y repeat, and z spans the hard clip of
        // the clicked object's mode.
        EXPECT_EQ(area[0], area[3]);
        EXPECT_EQ(area[1], area[4]);
        EXPECT_EQ(area[2], modes[c.mode].HardClip[2]);
        EXPECT_EQ(area[5], modes[c.mode].HardClip[5]);
        EXPECT_EQ(tool->GetLastPointMode(), c.mode);
    }
    EXPECT_EQ(tool->GetPoints().size(), 2u);
    EXPECT_FALSE(tool->AddArea(area, Transform())); // points come from AddPoint only
}

TEST_F(PointToolTest, ABackgroundClickAddsNoPoint) {
    AddObject<C3DRectObject>(-20, 0, 10);
    const int buffers = Buffers()->GetCount();
    // (90, 90) misses the square, so there is no pick, no arrow buffer and no remembered mode
    // (-1).
    tool->OnClick(90, 90, Transform(), 0);
    EXPECT_FALSE(tool->IsPicked());
    int area[6];
    int mode = -1, surface = -1;
    EXPECT_FALSE(tool->AddPoint(area, Transform(), &mode, &surface));
    EXPECT_EQ(Buffers()->GetCount(), buffers);
    EXPECT_EQ(tool->GetLastPointMode(), -1);
}

// A plane object whose mode has no conversion to its steps (a turntable
// about X) is clicked in vain, as the background is; a rotary object next
// to it still gives its point.
TEST_F(PointToolTest, AClickOnAnObjectWhoseModeHasNoGeometryAddsNoPoint) {
    // Mode 1 is turned about X and both modes are handed over again, so the tool holds the changed
    // record.
    modes[1].RotateAxis = 1;
    ASSERT_TRUE(tool->SetScanModes(modes, 2));
    AddObject<C3DRectObject>(-20, 0, 10, 3);
    AddObject<C3DRotaryObject>(20, 0, 10);
    int area[6];
    int mode = -1, surface = -1;
    tool->OnClick(30, 50, Transform(), 0);
    EXPECT_FALSE(tool->IsPicked());
    EXPECT_FALSE(tool->AddPoint(area, Transform(), &mode, &surface));
    tool->OnClick(70, 50, Transform(), 0);
    ASSERT_TRUE(tool->AddPoint(area, Transform(), &mode, &surface));
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(tool->GetPoints().size(), 1u);
}

TEST_F(PointToolTest, RemovingPointsTakesTheirArrowsAway) {
    AddObject<C3DRectObject>(-20, 0, 10);
    const int buffers = Buffers()->GetCount();
    int area[6];
    int mode, surface;
    // Two points on the same spot give two arrow buffers. RemoveLastArea takes one back and Reset
    // the rest, returning the list to its starting count.
    for (int k = 0; k < 2; ++k) {
        tool->OnClick(30, 50, Transform(), 0);
        ASSERT_TRUE(tool->AddPoint(area, Transform(), &mode, &surface));
    }
    EXPECT_EQ(Buffers()->GetCount(), buffers + 2);
    tool->RemoveLastArea();
    EXPECT_EQ(Buffers()->GetCount(), buffers + 1);
    tool->Reset();
    EXPECT_EQ(Buffers()->GetCount(), buffers);
    EXPECT_TRUE(tool->GetPoints().empty());
}

// GetUnit 0 selects inches, matching the tool's unit field, where non-zero means millimetres.
class InchPreferences : public CDefaultModelPreferences {
public:
    int GetUnit() const override { return 0; }
};

// The point tool with its reference overlay and bounds open to the test.
class ExposedPointTool : public CSelectPoint {
public:
    using CSelectPoint::CSelectPoint;
    // Sets only the lowest z, the base from which the cursor text measures height.
    void SetLowestZ(float z) { m_min[2] = z; }
    IGLViewVertexBuffer* Floor() const { return m_pFloor; }
};

TEST_F(PointToolTest, TheCursorTextGivesZAboveTheLowestPointInTheUnit) {
    ExposedPointTool cursor(&device, &objects);
    cursor.SetLowestZ(4.0f);
    // z 14 over a lowest point of 4 reads 10.00. In inches, 1.5/25.4 = 0.0591 gives 0.059, -2.25
    // gives -0.089 and 10 gives 0.394, with three decimals against two for millimetres.
    const float world[3] = {1.5f, -2.25f, 14.0f};
    cursor.SetText(world);
    EXPECT_STREQ(static_cast<LPCTSTR>(cursor.GetText()), "1.50, -2.25, 10.00 [mm]");
    InchPreferences inches;
    SetModelPreferences(&inches);
    cursor.SetText(world);
    // The default preferences come back right after SetText; the text already written keeps its
    // inches.
    SetModelPreferences(nullptr);
    EXPECT_STREQ(static_cast<LPCTSTR>(cursor.GetText()), "0.059, -0.089, 0.394 [inch]");
    cursor.SetText(nullptr);
    EXPECT_TRUE(cursor.GetText().IsEmpty());
}

// The cursor text in the decimal mark of the texts' language, its numbers
// parted as the language parts such a list, with the unit's name in that
// language.
TEST_F(PointToolTest, TheCursorTextInTheNumbersAndUnitsOfEachLanguage) {
    // Each language brings its decimal mark and list separator: a comma mark comes with a
    // semicolon between numbers, and French puts a no-break space before it.
    const struct {
        const char* language;
        const char* millimetres;
        const char* inches;
    } cases[] = {
        {"en", "1.50, -2.25, 10.00 [mm]", "0.059, -0.089, 0.394 [inch]"},
        {"ja", "1.50, -2.25, 10.00 [mm]", "0.059, -0.089, 0.394 [インチ]"},
        {"fr", "1,50\u00A0; -2,25\u00A0; 10,00 [mm]", "0,059\u00A0; -0,089\u00A0; 0,394 [pouce]"},
        {"it", "1,50; -2,25; 10,00 [mm]", "0,059; -0,089; 0,394 [pollici]"},
        {"de", "1,50; -2,25; 10,00 [mm]", "0,059; -0,089; 0,394 [Zoll]"},
        {"es", "1,50; -2,25; 10,00 [mm]", "0,059; -0,089; 0,394 [pulg.]"}};
    ExposedPointTool cursor(&device, &objects);
    cursor.SetLowestZ(4.0f);
    const float world[3] = {1.5f, -2.25f, 14.0f};
    InchPreferences inches;
    for (const auto& c : cases) {
        SetResourceLanguage(c.language);
        cursor.SetText(world);
        EXPECT_STREQ(static_cast<LPCTSTR>(cursor.GetText()), c.millimetres) << c.language;
        SetModelPreferences(&inches);
        cursor.SetText(world);
        SetModelPreferences(nullptr);
        EXPECT_STREQ(static_cast<LPCTSTR>(cursor.GetText()), c.inches) << c.language;
    }
    // Null sets the language back for the tests that follow.
    SetResourceLanguage(nullptr);
}

TEST_F(PointToolTest, TheFloorReachesTheOriginWhenAllDataLiesAtPositiveXAndY) {
    auto* surface = new C3DRectObject;
    surface->Reset();
    // The area starts at 1000 in x and y, so the lowest view bound is first checked to lie at
    // positive x.
    SetArea(*surface, 1000, 1000, 1400, 1400, 100);
    FillGrid(*surface, 1000, 1000, 5, 5, 100, [](int, int) { return 200; });
    ASSERT_TRUE(surface->BuildDisplay(Buffers(), TRUE, TRUE));
    objects.Add(surface);
    Project();
    VECTORF low, high;
    ASSERT_TRUE(objects.GetViewBounds(&low, &high, -1));
    ASSERT_GT(low.x, 0.0f);
    ExposedPointTool cursor(&device, &objects);
    const int before = Buffers()->GetCount();
    cursor.ShowCursor(TRUE);
    // Showing the cursor adds five buffers: the floor, its outline, the floor axes, the height
    // axis and the origin sphere.
    EXPECT_EQ(Buffers()->GetCount(), before + 5);
    ASSERT_NE(cursor.Floor(), nullptr);
    const float* corner = cursor.Floor()->GetVertexArray()->GetAt(0)->GetPosition();
    // Vertex 0 is pulled to the origin, though no data lies there, while vertex 2, the opposite
    // corner, stays at the high bounds.
    EXPECT_EQ(corner[0], 0.0f);
    EXPECT_EQ(corner[1], 0.0f);
    EXPECT_FLOAT_EQ(corner[2], low.z);
    const float* opposite = cursor.Floor()->GetVertexArray()->GetAt(2)->GetPosition();
    EXPECT_FLOAT_EQ(opposite[0], high.x);
    EXPECT_FLOAT_EQ(opposite[1], high.y);
    cursor.ShowCursor(FALSE);
    // Hiding the cursor takes all five back out of the device's list.
    EXPECT_EQ(Buffers()->GetCount(), before);
    EXPECT_FALSE(cursor.IsCursorShown());
}

TEST_F(PointToolTest, TheCursorFollowsTheSurfaceAndIsDrawnWithThePoints) {
    AddObject<C3DRectObject>(-20, 0, 10);
    tool->OnMouseMove(30, 50, Transform(), 0);
    // The x check allows 1.5 because the cursor lands on the nearest corner or subdivision point,
    // not on the exact pixel; z is exact since the square is flat.
    EXPECT_NEAR(tool->GetCursorPosition()[0], -20.0f, 1.5f);
    EXPECT_NEAR(tool->GetCursorPosition()[2], 10.0f, 0.001f);
    tool->OnMouseMove(90, 90, Transform(), 0); // background: the cursor stays
    EXPECT_NEAR(tool->GetCursorPosition()[0], -20.0f, 1.5f);
    int area[6], mode, surface;
    tool->OnClick(30, 50, Transform(), 0);
    ASSERT_TRUE(tool->AddPoint(area, Transform(), &mode, &surface));
    CRecordingOverlay overlay;
    tool->Draw(&overlay, 0, Transform());
    const std::vector<std::string> shapes = overlay.Shapes();
    // Draw records the cursor's dot first, then one shape for the single point, whose text holds a
    // 5.
    ASSERT_EQ(shapes.size(), 2u);
    EXPECT_EQ(shapes[0].rfind("dot", 0), 0u);
    EXPECT_NE(shapes[1].find(" 5"), std::string::npos);
}

} // namespace
