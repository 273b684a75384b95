// The rotary scan-area tool and the rotary line tool: sectors from two picks,
// lines on the surface, their areas and overlays.
#include "ScanToolFixture.h"
#include "app/selection/SelectLineRotary.h"
#include "model/mesh/Vertex.h"

#include <gtest/gtest.h>

namespace {

// The rotary tool with its picks set directly.
class PickedRotary : public CSelectRotary {
public:
    using CSelectRotary::CSelectRotary;
    void Pick(CVertex* first, CVertex* second) {
        m_pFirst = first;
        m_pSecond = second;
    }
};

// A vertex at the world position of the raw point of the rotary mode.
CVertex VertexAt(int angle, int height, int radius) {
    CVertex v;
    const int raw[3] = {angle, height, radius};
    float world[3] = {};
    RotaryRawToWorld(RotaryModeRecord(), raw, world);
    v.m_vWorld = VECTORF(world[0], world[1], world[2]);
    return v;
}

int VertexCount(IGLViewVertexBuffer* b) {
    return b->GetVertexArray()->GetCount();
}

TEST_F(ScanToolTest, TheRotaryToolRefusesModesWithoutItsGeometry) {
    struct Case {
        const char* name;
        int coordA;
        int revolution;
        BOOL accepted;
    } cases[] = {
        {"rotary", ROTARY, 3600, TRUE},
        {"72 steps a turn", ROTARY, 72, TRUE},
        {"71 steps a turn: no 5-degree step", ROTARY, 71, FALSE},
        {"rectangular", RECTANGULAR, 3600, FALSE},
    };
    for (const Case& c : cases) {
        tagSCANMODEINFO mode = RotaryModeRecord();
        mode.CoordSys[0] = c.coordA;
        mode.Resolution[0] = c.revolution;
        CSelectRotary tool(&device);
        EXPECT_EQ(tool.SetModeRecord(&mode), c.accepted) << c.name;
    }
}

TEST_F(ScanToolTest, ARotarySectorRunsThroughTheEndOfTheRevolutionWithLowerHeightFirst) {
    PickedRotary tool(&device);
    const tagSCANMODEINFO mode = RotaryModeRecord();
    ASSERT_TRUE(tool.SetModeRecord(&mode));
    int area[6] = {};
    EXPECT_FALSE(tool.AddArea(area, Transform())); // no picks
    EXPECT_EQ(Buffers()->GetCount(), 0);

    CVertex first = VertexAt(3500, 3000, 1000);
    CVertex second = VertexAt(100, 1000, 1500);
    tool.Pick(&first, &second);
    ASSERT_TRUE(tool.AddArea(area, Transform()));
    EXPECT_NEAR(area[0], 3500, 1);
    EXPECT_NEAR(area[1], 1000, 1);
    EXPECT_EQ(area[2], 0);
    EXPECT_NEAR(area[3], 100, 1);
    EXPECT_NEAR(area[4], 3000, 1);
    EXPECT_EQ(area[5], 2000);
    EXPECT_EQ(tool.GetFirst(), nullptr);
    EXPECT_EQ(tool.GetSecond(), nullptr);

    // Arc 3500 to 3700 in steps of 50: four inside, then the end; two fans
    // of six points and the eight corners; 3 x 6 - 4 faces.
    ASSERT_EQ(tool.GetRotaryAreas().size(), 1u);
    const tagROTARY_AREA& record = tool.GetRotaryAreas()[0];
    EXPECT_EQ(VertexCount(record.pSolid), 2 * 6 + 8);
    EXPECT_EQ(record.pSolid->GetIndexArray()->GetCount(), 3 * 6 - 4);
    EXPECT_EQ(record.pOutline->GetIndexArray()->GetCount(), 4);
    EXPECT_FALSE(record.pSolid->IsPickable());
    EXPECT_EQ(Buffers()->GetCount(), 2);
}

TEST_F(ScanToolTest, RotaryPicksAtOneAngleGiveARadialRectangle) {
    PickedRotary tool(&device);
    const tagSCANMODEINFO mode = RotaryModeRecord();
    ASSERT_TRUE(tool.SetModeRecord(&mode));
    CVertex first = VertexAt(900, 500, 1000);
    CVertex second = VertexAt(900, 700, 1000);
    tool.Pick(&first, &second);
    int area[6];
    ASSERT_TRUE(tool.AddArea(area, Transform()));
    EXPECT_EQ(VertexCount(tool.GetRotaryAreas()[0].pSolid), 2 * 2 + 8);
}

TEST_F(ScanToolTest, RemovingRotaryAreasTakesTheirOverlaysAway) {
    auto tool = std::make_unique<PickedRotary>(&device);
    const tagSCANMODEINFO mode = RotaryModeRecord();
    ASSERT_TRUE(tool->SetModeRecord(&mode));
    CVertex a = VertexAt(100, 500, 1000);
    CVertex b = VertexAt(400, 700, 1000);
    int area[6];
    for (int k = 0; k < 3; ++k) {
        tool->Pick(&a, &b);
        ASSERT_TRUE(tool->AddArea(area, Transform()));
    }
    EXPECT_EQ(Buffers()->GetCount(), 6);
    tool->RemoveLastArea();
    EXPECT_EQ(Buffers()->GetCount(), 4);
    EXPECT_EQ(tool->GetRotaryAreas().size(), 2u);
    tool->Reset();
    EXPECT_EQ(Buffers()->GetCount(), 0);
    tool->RemoveLastArea(); // nothing left: nothing happens
    tool->Pick(&a, &b);
    ASSERT_TRUE(tool->AddArea(area, Transform()));
    tool.reset();
    EXPECT_EQ(Buffers()->GetCount(), 0);
}

// A square facing the viewer at z = 10 mm around (0, -20): the rotary
// height there is 393 steps.
class LineRotaryTest : public ScanToolTest {
protected:
    void SetUp() override {
        ScanToolTest::SetUp();
        tool = std::make_unique<CSelectLineRotary>(&device, &objects);
        const tagSCANMODEINFO mode = RotaryModeRecord();
        ASSERT_TRUE(tool->SetModeRecord(&mode));
        EXPECT_TRUE(tool->IsCursorShown());
        overlays = Buffers()->GetCount();
    }
    std::unique_ptr<CSelectLineRotary> tool;
    int overlays = 0;
};

TEST_F(LineRotaryTest, AClickWithoutADragScansAFullTurnAtTheClickedHeight) {
    AddSurface({{-10, -30, 10}, {10, -30, 10}, {10, -10, 10}, {-10, -10, 10}});
    int area[6];
    EXPECT_FALSE(tool->AddArea(area, Transform())); // nothing picked yet
    tool->OnClick(52, 70, Transform(), 0);
    EXPECT_EQ(tool->GetLineState(), 2);
    ASSERT_TRUE(tool->AddArea(area, Transform()));
    EXPECT_EQ(area[0], 0);
    EXPECT_EQ(area[3], 3600);
    EXPECT_EQ(area[1], 393);
    EXPECT_EQ(area[4], 393);
    EXPECT_EQ(area[2], 0);
    EXPECT_EQ(area[5], 2000);
    EXPECT_EQ(tool->GetLineState(), 0);
    // A fan round the whole turn: the axis point, 72 arc steps and the end.
    const tagROTARY_AREA& record = tool->GetRotaryAreas().at(0);
    EXPECT_EQ(VertexCount(record.pSolid), 1 + 72 + 1);
    EXPECT_EQ(Buffers()->GetCount(), overlays + 1 + 2);
}

TEST_F(LineRotaryTest, ABackgroundClickStartsNothing) {
    AddSurface({{-10, -30, 10}, {10, -30, 10}, {10, -10, 10}, {-10, -10, 10}});
    tool->OnClick(5, 5, Transform(), 0);
    EXPECT_EQ(tool->GetLineState(), 0);
    int area[6];
    EXPECT_FALSE(tool->AddArea(area, Transform()));
    EXPECT_TRUE(tool->GetRotaryAreas().empty());
}

TEST_F(LineRotaryTest, ADragMoreVerticalThanHorizontalRunsAlongTheHeight) {
    // A slope rising 3 mm in z for every mm in y.
    AddSurface({{-10, -30, 0}, {10, -30, 0}, {10, -10, 60}, {-10, -10, 60}});
    tool->OnClick(50, 75, Transform(), 0); // world y about -25
    const int start[3] = {tool->GetStartRaw()[0], tool->GetStartRaw()[1], tool->GetStartRaw()[2]};
    tool->OnClick(50, 65, Transform(), 0); // 10 mm on, 30 mm up
    int area[6];
    ASSERT_TRUE(tool->AddArea(area, Transform()));
    EXPECT_EQ(area[0], start[0]);
    EXPECT_EQ(area[3], start[0]); // the same angle
    EXPECT_LT(area[1], area[4]);
    EXPECT_EQ(area[1], start[1]);
    // A band and its arrows.
    const tagROTARY_AREA& record = tool->GetRotaryAreas().at(0);
    EXPECT_EQ(VertexCount(record.pSolid), 4);
}

TEST_F(LineRotaryTest, ADragMoreHorizontalRunsAroundTheAxisAtTheStartHeight) {
    AddSurface({{-30, -30, 10}, {30, -30, 10}, {30, -10, 10}, {-30, -10, 10}});
    tool->OnClick(40, 70, Transform(), 0);
    tool->OnClick(60, 70, Transform(), 0);
    int area[6];
    ASSERT_TRUE(tool->AddArea(area, Transform()));
    EXPECT_EQ(area[1], area[4]);
    EXPECT_NE(area[0], area[3]);
    EXPECT_EQ(tool->GetRotaryAreas().at(0).pSolid->GetIndexArray()->GetCount() % 2, 0);
}

} // namespace
