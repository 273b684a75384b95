// The path a rotary line takes over the scanned surface: across the columns
// of every object around the axis, across the rows of its object along the
// height, and the line tool drawing it while it is dragged.
#include "app/selection/RotaryLinePath.h"
#include "ScanToolFixture.h"
#include "app/selection/SelectLineRotary.h"
#include "app/selection/tests/RecordingOverlay.h"
#include "model/mesh/Vertex.h"
#include "model/tests/SurfaceFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>

namespace {

using Lists = std::vector<RawPointList>;

// A rotary object (its own steps are the mode's): rows at heights 100, 200
// and 300, columns every 900 steps round the turn, the radius growing by 100
// a column and 10 a row.
std::unique_ptr<C3DRotaryObject> RotaryGrid() {
    auto object = NewSurface<C3DRotaryObject>();
    SetArea(*object, 0, 100, 2700, 300, 900);
    object->GetAreaParam()->nPitchY = 100;
    for (int r = 0; r < 3; ++r) {
        std::vector<tagSCAN_POINT> row;
        for (int c = 0; c < 4; ++c) {
            row.push_back(Pt(900 * c, 100 * (r + 1), 1000 + 100 * c + 10 * r));
        }
        AddRow(*object, row);
    }
    return object;
}

// A plane object whose vertices lie at the given rotary angles, at heights
// 100 and 200 and radius 1000 of the mode: the path reads them from their
// world positions.
std::unique_ptr<C3DRectObject> PlaneAtAngles(const std::vector<int>& angles) {
    auto object = GridSurface(0, 0, static_cast<int>(angles.size()), 2, 10);
    const tagSCANMODEINFO mode = RotaryModeRecord();
    for (INT_PTR r = 0; r < object->m_grid.GetSize(); ++r) {
        for (INT_PTR c = 0; c < object->m_grid[r]->GetSize(); ++c) {
            const int raw[3] = {angles[static_cast<size_t>(c)], 100 * static_cast<int>(r + 1),
                                1000};
            float world[3];
            RotaryRawToWorld(mode, raw, world);
            object->m_grid[r]->ElementAt(c).m_vWorld = VECTORF(world[0], world[1], world[2]);
        }
    }
    return object;
}

class RotaryLinePath : public ::testing::Test {
protected:
    Lists Ring(int a0, int a1, int h = 150) {
        const int start[3] = {a0, h, 500};
        const int end[3] = {a1, h, 500};
        return RotaryRingPath(objects, mode, start, end);
    }
    // The angles of a list's points.
    static std::vector<int> Angles(const RawPointList& list) {
        std::vector<int> out;
        for (const RawPoint& p : list) {
            out.push_back(p[0]);
        }
        return out;
    }

    const tagSCANMODEINFO mode = RotaryModeRecord();
    CUprightObjects objects;
};

TEST_F(RotaryLinePath, AroundTheAxisTheLineCrossesTheRotaryColumnsAtItsHeight) {
    objects.Add(RotaryGrid().release());
    // Halfway between rows 0 and 1: the radius of column c is 1005 + 100 c.
    const Lists lists = Ring(450, 2250);
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(
        lists[0],
        (RawPointList{{450, 150, 500}, {900, 150, 1105}, {1800, 150, 1205}, {2250, 150, 500}}));
}

TEST_F(RotaryLinePath, TheRotaryColumnsCrossedDependOnWhereTheEndsLie) {
    objects.Add(RotaryGrid().release());
    struct Case {
        const char* name;
        int a0, a1;
        std::vector<int> angles;
    } cases[] = {
        {"within one column pair", 100, 800, {100, 800}},
        {"through the end of the revolution", 2800, 500, {2800, 0, 500}},
        {"almost the whole turn, end below start", 800, 700, {800, 900, 1800, 2700, 0, 700}},
        {"no drag: the whole turn", 450, 450, {450, 900, 1800, 2700, 0, 450}},
    };
    for (const Case& c : cases) {
        const Lists lists = Ring(c.a0, c.a1);
        ASSERT_EQ(lists.size(), 1u) << c.name;
        EXPECT_EQ(Angles(lists[0]), c.angles) << c.name;
    }
    EXPECT_TRUE(Ring(450, 2250, 400).empty()) << "above the data";
}

TEST_F(RotaryLinePath, OnOtherObjectsTheLineEntersAndLeavesTheData) {
    struct Case {
        const char* name;
        std::vector<int> columns;
        int a0, a1;
        std::vector<std::vector<int>> angles; // of every list, in column order
    } cases[] = {
        {"entered and left", {3300, 3500, 100, 300}, 3400, 200, {{3400, 3500, 100, 200}}},
        {"starting before the data", {3300, 3500, 100, 300}, 3250, 200, {{3300, 3500, 100, 200}}},
        {"ending beyond the data", {3300, 3500, 100, 300}, 3400, 600, {{3400, 3500, 100, 300}}},
        {"over the end of the columns",
         {100, 300, 3300, 3500},
         3400,
         200,
         {{100, 200}, {3400, 3500}}},
        {"beside the data", {3300, 3500, 100, 300}, 1000, 2000, {}},
    };
    for (const Case& c : cases) {
        CUprightObjects plane;
        plane.Add(PlaneAtAngles(c.columns).release());
        const int start[3] = {c.a0, 150, 500};
        const int end[3] = {c.a1, 150, 500};
        const Lists lists = RotaryRingPath(plane, mode, start, end);
        ASSERT_EQ(lists.size(), c.angles.size()) << c.name;
        for (size_t k = 0; k < lists.size(); ++k) {
            const std::vector<int> got = Angles(lists[k]);
            ASSERT_EQ(got.size(), c.angles[k].size()) << c.name;
            for (size_t i = 0; i < got.size(); ++i) {
                EXPECT_NEAR(got[i], c.angles[k][i], 1) << c.name << " list " << k << " point " << i;
            }
        }
    }
}

TEST_F(RotaryLinePath, AlongTheHeightTheLineCrossesTheRowsOfItsObject) {
    auto object = RotaryGrid();
    struct Case {
        const char* name;
        int h0, h1;
        RawPointList middle;
    } cases[] = {
        // Row 1 at angle 450: height 200, radius halfway from 1010 to 1110.
        {"upwards", 120, 280, {{450, 200, 1060}}},
        {"downwards", 280, 120, {{450, 200, 1060}}},
        {"between two neighbouring rows", 120, 180, {}},
        {"ending on the top row", 120, 300, {{450, 200, 1060}}},
    };
    for (const Case& c : cases) {
        const int start[3] = {450, c.h0, 700};
        const int end[3] = {450, c.h1, 900};
        const Lists lists = RotaryHeightPath(object.get(), mode, start, end);
        RawPointList expected{{450, c.h0, 700}};
        expected.insert(expected.end(), c.middle.begin(), c.middle.end());
        expected.push_back({450, c.h1, 900});
        ASSERT_EQ(lists.size(), 1u) << c.name;
        EXPECT_EQ(lists[0], expected) << c.name;
    }
    const int start[3] = {450, 120, 700};
    const int end[3] = {450, 280, 900};
    EXPECT_EQ(RotaryHeightPath(nullptr, mode, start, end),
              (Lists{{{450, 120, 700}, {450, 280, 900}}}))
        << "without its object the line runs straight";
}

TEST_F(RotaryLinePath, RowsAtOneHeightOrColumnsAtOneAngleDivideByNothing) {
    auto object = NewSurface<C3DRotaryObject>();
    SetArea(*object, 0, 100, 900, 100, 900);
    for (int r = 0; r < 2; ++r) {
        AddRow(*object, {Pt(0, 100, 1000), Pt(0, 100, 1000), Pt(900, 100, 1200)});
    }
    objects.Add(object.release());
    const Lists ring = Ring(0, 900, 100);
    ASSERT_FALSE(ring.empty());
    for (const RawPoint& p : ring[0]) {
        EXPECT_EQ(p[1], 100);
    }
}

// The line tool over a rotary scan of radius 30 mm (1181 steps): a square
// facing the viewer at z = 10 mm (height 393) takes the clicks, the grid
// rows at heights 300 and 500 carry the surface, a column every 10 degrees.
class LineRotaryDrawTest : public ScanToolTest {
protected:
    void SetUp() override {
        ScanToolTest::SetUp();
        auto grid = NewSurface<C3DRotaryObject>();
        SetArea(*grid, 0, 300, 3500, 500, 100);
        grid->GetAreaParam()->nPitchY = 200;
        for (const int h : {300, 500}) {
            std::vector<tagSCAN_POINT> row;
            for (int a = 0; a < 3600; a += 100) {
                row.push_back(Pt(a, h, SURFACE_RADIUS));
            }
            AddRow(*grid, row);
        }
        objects.Add(grid.release());
        AddSurface({{-30, -30, 10}, {30, -30, 10}, {30, -10, 10}, {-30, -10, 10}});
        tool = std::make_unique<CSelectLineRotary>(&device, &objects);
        const tagSCANMODEINFO mode = RotaryModeRecord();
        ASSERT_TRUE(tool->SetModeRecord(&mode));
    }
    // The ends of the drawn lines, each as its distance in pixels from the
    // axis (the view looks down it, 1 pixel a millimetre).
    std::vector<double> DrawnRadii() {
        CRecordingOverlay overlay;
        tool->Draw(&overlay, 0, Transform());
        std::vector<double> radii;
        for (const std::string& shape : overlay.Shapes()) {
            int x1, y1, x2, y2;
            if (std::sscanf(shape.c_str(), "line %d,%d-%d,%d", &x1, &y1, &x2, &y2) == 4) {
                radii.push_back(std::hypot(x1 - 50, y1 - 50));
                radii.push_back(std::hypot(x2 - 50, y2 - 50));
            }
        }
        return radii;
    }

    static constexpr int SURFACE_RADIUS = 1181;
    std::unique_ptr<CSelectLineRotary> tool;
};

TEST_F(LineRotaryDrawTest, ALineAroundTheAxisIsDrawnOnTheScannedSurface) {
    tool->OnClick(40, 70, Transform(), 0); // about 25 mm from the axis
    tool->OnClick(60, 70, Transform(), 0); // round to (10, -20), put on the surface
    EXPECT_EQ(tool->GetStartRaw()[1], tool->GetEndRaw()[1]);
    EXPECT_EQ(tool->GetEndRaw()[2], SURFACE_RADIUS);
    const std::vector<double> radii = DrawnRadii();
    // From the start through the end of the turn to the end, over every
    // column (one each 100 steps) between them.
    const int from = tool->GetStartRaw()[0];
    const int to = tool->GetEndRaw()[0] + 3600;
    ASSERT_GT(from, 3000);
    const size_t columns = static_cast<size_t>(to / 100 - from / 100);
    ASSERT_EQ(radii.size(), 2 * (columns + 1));
    EXPECT_LT(radii.front(), 26.0) << "the start where it was clicked";
    for (size_t k = 1; k < radii.size(); ++k) {
        EXPECT_NEAR(radii[k], 30.0, 1.5) << "point " << k << " on the surface";
    }
}

} // namespace
