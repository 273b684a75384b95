// The outline of a picked scan box on the view's 2D overlay: its corners at
// the shown grid vertices nearest to them.
#include "model/ObjComplex.h"
#include "model/tests/SurfaceFixtures.h"
#include "viewengine/GLViewVertex.h"
#include "viewengine/tests/FakeEngine.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A 5 x 5 plane (raw x and y 0 .. 40), each vertex shown at pixel (2x, 3y).
class RectAreaMarks : public ::testing::Test {
protected:
    void SetUp() override {
        auto plane = GridSurface(0, 0, 5, 5, 10);
        plane->m_header.nScanKind = 0;
        for (INT_PTR r = 0; r < plane->m_grid.GetSize(); ++r) {
            for (INT_PTR i = 0; i < plane->m_grid[r]->GetSize(); ++i) {
                CVertex& v = plane->m_grid[r]->ElementAt(i);
                // Each grid vertex gets its own view vertex, owned by m_views while the vertex
                // holds only a raw pointer; pixel 0 is set to (2x, 3y).
                m_views.push_back(std::make_unique<CGLViewVertex>());
                *m_views.back()->GetPixel(0) = POINT{2 * v.m_ptRaw.x, 3 * v.m_ptRaw.y};
                v.m_pViewVertex = m_views.back().get();
            }
        }
        // The plane pointer is kept before release so tests can still reach its grid once
        // m_objects holds it.
        m_plane = plane.get();
        m_objects.Add(plane.release());
    }
    // Draws the marks for the box between a and b through a recording engine and returns its
    // segments in drawing order.
    std::vector<std::pair<POINT, POINT>> Marks(tagPOINT3D a, tagPOINT3D b) {
        CRecordingDrawer engine;
        m_objects.DrawRectAreaMarks(&engine, a, b, 0);
        return engine.lines;
    }
    static bool Same(const POINT& p, int x, int y) { return p.x == x && p.y == y; }

    std::vector<std::unique_ptr<CGLViewVertex>> m_views;
    C3DObjComplex m_objects;
    C3DRectObject* m_plane = nullptr;
};

TEST_F(RectAreaMarks, TheBoxIsOutlinedThroughTheVerticesAtItsCorners) {
    // Both corners lie on grid vertices, (10, 20) and (30, 40), and their differing z values play
    // no part, so the segments join pixels (20, 60), (60, 60), (60, 120) and (20, 120).
    const auto lines = Marks({10, 20, 400}, {30, 40, 5000});
    ASSERT_EQ(lines.size(), 4u);
    const int corners[4][2] = {{20, 60}, {60, 60}, {60, 120}, {20, 120}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_TRUE(Same(lines[k].first, corners[k][0], corners[k][1])) << k;
        // Segment k ends where segment k + 1 starts; the modulo closes the outline back at the
        // first corner.
        EXPECT_TRUE(Same(lines[k].second, corners[(k + 1) % 4][0], corners[(k + 1) % 4][1])) << k;
    }
}

TEST_F(RectAreaMarks, CornersOffTheGridTakeTheNearestShownVertex) {
    // (14, 6) is nearest to (10, 10), (100, 6) to (40, 10), (100, -5) to
    // (40, 0); with (40, 0) hidden, (40, 10) is the nearest shown one.
    auto lines = Marks({14, 6, 0}, {100, -5, 0});
    ASSERT_EQ(lines.size(), 4u);
    // Pixels follow the (2x, 3y) rule: (10, 10) shows at (20, 30), (40, 10) at (80, 30) and (40,
    // 0) at (80, 0).
    EXPECT_TRUE(Same(lines[0].first, 20, 30));
    EXPECT_TRUE(Same(lines[1].first, 80, 30));
    EXPECT_TRUE(Same(lines[1].second, 80, 0));
    m_plane->m_grid[0]->ElementAt(4).m_pViewVertex = nullptr;
    lines = Marks({14, 6, 0}, {100, -5, 0});
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_TRUE(Same(lines[1].second, 80, 30));
}

TEST_F(RectAreaMarks, NothingIsDrawnWithoutShownVertices) {
    for (INT_PTR r = 0; r < m_plane->m_grid.GetSize(); ++r) {
        for (INT_PTR i = 0; i < m_plane->m_grid[r]->GetSize(); ++i) {
            // With every view vertex cleared, no corner has a shown vertex to take.
            m_plane->m_grid[r]->ElementAt(i).m_pViewVertex = nullptr;
        }
    }
    EXPECT_TRUE(Marks({0, 0, 0}, {40, 40, 0}).empty());
    CRecordingDrawer engine;
    C3DObjComplex empty;
    // A complex holding no objects draws nothing either.
    empty.DrawRectAreaMarks(&engine, {0, 0, 0}, {10, 10, 0}, 0);
    EXPECT_TRUE(engine.lines.empty());
}

} // namespace
