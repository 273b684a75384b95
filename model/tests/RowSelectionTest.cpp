// Selection tests on one row, through the display vertices' pixel positions.
// Display vertices are made by the view-engine library; these tests need it.
#include "TestObject.h"
#include "model/mesh/VertexArray.h"
#include "viewengine/buffers/GLViewVertex.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A row of vertices whose display vertices sit at the given pixels.
class RowFixture : public ::testing::Test {
protected:
    // Sizes the row to the pixel list and gives vertex i a display vertex whose pixel slot 0 holds
    // pixel i; views owns them, and unique_ptr keeps each address fixed as the vector grows.
    void Place(std::initializer_list<POINT> pixels) {
        row.SetSize(static_cast<INT_PTR>(pixels.size()));
        INT_PTR i = 0;
        for (const POINT& p : pixels) {
            views.push_back(std::make_unique<CGLViewVertex>());
            *views.back()->GetPixel(0) = p;
            row[i].m_pViewVertex = views.back().get();
            ++i;
        }
    }
    // Reads each vertex's selected flag and checks that its display vertex, when it has one,
    // carries the same flag.
    std::vector<bool> Selected() const {
        std::vector<bool> out;
        for (INT_PTR i = 0; i < row.GetSize(); ++i) {
            const bool flag = row[i].IsSelected() != FALSE;
            if (row[i].m_pViewVertex != nullptr) {
                EXPECT_EQ(flag, row[i].m_pViewVertex->IsSelected() != FALSE) << "mirrored " << i;
            }
            out.push_back(flag);
        }
        return out;
    }

    CVertexArray row;
    // Owns the display vertices that row's elements point to.
    std::vector<std::unique_ptr<CGLViewVertex>> views;
};

TEST_F(RowFixture, RectangleIncludesItsEdges) {
    Place({{10, 10}, {20, 20}, {21, 20}, {15, 9}});
    // Bounds 10 to 20 on both axes include their edges: (10, 10) and (20, 20) are in, while (21,
    // 20) and (15, 9) are out.
    row.SelectInScreenRect(CLRect(10, 20, 10, 20), FALSE, FALSE, 0);
    EXPECT_EQ(Selected(), (std::vector<bool>{true, true, false, false}));
}

TEST_F(RowFixture, ReplaceUnselectsOutsideOnlyWithReplace) {
    Place({{0, 0}, {50, 50}});
    for (INT_PTR i = 0; i < 2; ++i) {
        row[i].SetFlag(VERTEX_SELECTED, TRUE);
    }
    // Without replace, the vertex at (50, 50) outside the rectangle keeps its earlier selection;
    // the second call, with replace, clears it.
    row.SelectInScreenRect(CLRect(0, 1, 0, 1), FALSE, FALSE, 0);
    EXPECT_TRUE(row[1].IsSelected());
    row.SelectInScreenRect(CLRect(0, 1, 0, 1), TRUE, FALSE, 0);
    EXPECT_EQ(Selected(), (std::vector<bool>{true, false}));
}

TEST_F(RowFixture, OnlyValidUnmaskedAndWithFacetsWhenAsked) {
    Place({{5, 5}, {5, 5}, {5, 5}, {5, 5}});
    row[1].SetFlag(VERTEX_VALID, FALSE);
    row[2].SetFlag(VERTEX_MASKED, TRUE);
    row[3].AddFacet(0);
    // With the third argument TRUE only the vertex with a facet is taken; invalid and masked
    // vertices stay unselected with or without it.
    row.SelectInScreenRect(CLRect(0, 10, 0, 10), FALSE, TRUE, 0);
    EXPECT_EQ(Selected(), (std::vector<bool>{false, false, false, true}));
    row.SelectInScreenRect(CLRect(0, 10, 0, 10), FALSE, FALSE, 0);
    EXPECT_EQ(Selected(), (std::vector<bool>{true, false, false, true}));
    row.ClearSelection();
    EXPECT_EQ(Selected(), (std::vector<bool>{false, false, false, false}));
}

TEST_F(RowFixture, PolygonCrossingTest) {
    const POINT square[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    Place({{5, 5}, {0, 0}, {10, 5}, {11, 5}, {-1, 5}, {5, 10}});
    row.SelectInPolygon(square, 4, TRUE, FALSE, 0);
    // Inside and on a corner are in; the integer crossing count leaves the right
    // and top edges out, like the points beyond them.
    EXPECT_EQ(Selected(), (std::vector<bool>{true, true, false, false, false, false}));
    const POINT triangle[] = {{0, 0}, {20, 10}, {0, 20}};
    // (5, 10) lies inside the triangle, (19, 1) lies outside its edge from (0, 0) to (20, 10), and
    // a vertex count of 0 gives false.
    EXPECT_TRUE(PixelInPolygon(POINT{5, 10}, triangle, 3));
    EXPECT_FALSE(PixelInPolygon(POINT{19, 1}, triangle, 3));
    EXPECT_FALSE(PixelInPolygon(POINT{5, 10}, triangle, 0));
}

class BoxRegion : public IPixelRegion {
public:
    // Accepts pixels 0 to 9 on both axes.
    BOOL PtInRegion(int x, int y) const override { return x >= 0 && x < 10 && y >= 0 && y < 10; }
};

TEST_F(RowFixture, RegionTestsThePixelOneUpAndLeft) {
    Place({{1, 1}, {0, 5}, {10, 10}, {11, 5}});
    // Each pixel is tested one up and one left: (1, 1) as (0, 0) and (10, 10) as (9, 9) are in,
    // while (0, 5) as (-1, 4) and (11, 5) as (10, 4) are out.
    row.SelectInRegion(BoxRegion(), TRUE, FALSE, 0);
    EXPECT_EQ(Selected(), (std::vector<bool>{true, false, true, false}));
}

TEST_F(RowFixture, VertexWithoutDisplayVertex) {
    Place({{1, 1}, {1, 1}});
    row[1].m_pViewVertex = nullptr;
    row[1].SetFlag(VERTEX_SELECTED, TRUE);
    // Vertex 1 has no display vertex: the rectangle, even with replace, leaves its flag, while
    // region and polygon selection clear it even without replace.
    row.SelectInScreenRect(CLRect(0, 10, 0, 10), TRUE, FALSE, 0);
    EXPECT_TRUE(row[1].IsSelected()) << "the rectangle leaves it alone";
    row.SelectInRegion(BoxRegion(), FALSE, FALSE, 0);
    EXPECT_FALSE(row[1].IsSelected()) << "a region unselects it";
    row[1].SetFlag(VERTEX_SELECTED, TRUE);
    const POINT square[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    row.SelectInPolygon(square, 4, FALSE, FALSE, 0);
    EXPECT_FALSE(row[1].IsSelected());
}

TEST(ObjectSelection, GridRowsAndViewBounds) {
    CTestObject obj;
    obj.AddRow({{0, 0, 0, 1}, {1, 0, 0, 1}});
    std::vector<std::unique_ptr<CGLViewVertex>> views;
    for (INT_PTR i = 0; i < 2; ++i) {
        views.push_back(std::make_unique<CGLViewVertex>());
        *views.back()->GetPixel(0) = POINT{static_cast<LONG>(i * 100), 0};
        obj.m_grid[0]->ElementAt(i).m_pViewVertex = views.back().get();
    }
    // The two display vertices sit at pixels (0, 0) and (100, 0); only the first lies within -5 to
    // 5.
    obj.SelectInScreenRect(CLRect(-5, 5, -5, 5), TRUE, 0);
    EXPECT_TRUE(obj.m_grid[0]->ElementAt(0).IsSelected());
    EXPECT_FALSE(obj.m_grid[0]->ElementAt(1).IsSelected());
    const POINT tri[] = {{90, -10}, {110, -10}, {100, 10}};
    // Without replace, the triangle around (100, 0) adds the second vertex.
    obj.SelectInPolygon(tri, 3, FALSE, 0);
    EXPECT_TRUE(obj.m_grid[0]->ElementAt(1).IsSelected());
    VECTORF min, max;
    EXPECT_TRUE(obj.GetViewBounds(&min, &max, TRUE)); // transformed positions are (0, 0, 0)
    EXPECT_TRUE(min.IsZero());
    // After every grid vertex's display link is dropped, no view bounds can be found.
    obj.ClearVertexViews();
    EXPECT_EQ(obj.m_grid[0]->ElementAt(0).m_pViewVertex, nullptr);
    EXPECT_FALSE(obj.GetViewBounds(&min, &max, TRUE));
}

} // namespace
