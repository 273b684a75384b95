// Median and mean smoothing of raw heights over facet neighbourhoods.
#include "model/tests/CancellingProgress.h"
#include "model/tests/SurfaceFixtures.h"
#include "model/tests/TestMesh.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// One facet through vertex 0 (own height) and the others (neighbour heights),
// plus a lone vertex that belongs to no facet.
struct NeighbourhoodMesh {
    CTestMesh mesh;

    NeighbourhoodMesh(int32_t own, const std::vector<int32_t>& neighbours) {
        if (neighbours.size() == 2) {
            mesh.Make({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {5, 5, 0}}, {{0, 1, 2}});
        } else {
            mesh.Make({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {5, 5, 0}}, {{0, 1, 2, 3}});
        }
        mesh.m_vertices[0].m_ptRaw.z = own;
        for (size_t i = 0; i < neighbours.size(); ++i) {
            mesh.m_vertices[i + 1].m_ptRaw.z = neighbours[i];
        }
        CVertex& lone = mesh.m_vertices[mesh.m_vertices.GetSize() - 1];
        lone.m_ptRaw.z = 999;
        lone.SetFlag(VERTEX_SELECTED, TRUE);
        mesh.m_vertices[0].SetFlag(VERTEX_SELECTED, TRUE);
        mesh.m_vertices[0].SetFlag(VERTEX_VALID, FALSE);
    }
    int32_t Own() { return mesh.m_vertices[0].m_ptRaw.z; }
    int32_t Lone() { return mesh.m_vertices[mesh.m_vertices.GetSize() - 1].m_ptRaw.z; }
};

struct SmoothCase {
    int32_t own;
    std::vector<int32_t> neighbours;
    int32_t expected;
};

TEST(RemoveNoise, MedianTakesTheMiddleOrTheNearerOfTheMiddlePair) {
    const SmoothCase cases[] = {
        {11, {10, 12, 40}, 11}, // 10 11 12 40: of 11 and 12, 11 is nearer
        {30, {10, 20, 40}, 30}, // 10 20 30 40: of 20 and 30, 30 is nearer
        {10, {12, 14, 40}, 12}, // own value below the pair: the lower one
        {40, {10, 12, 14}, 14}, // own value above the pair: the upper one
        {50, {-3, 2, 4}, 4},    // negative heights sort too
        {-5, {100, 7}, 7},      // three values: the middle one
    };
    for (const SmoothCase& c : cases) {
        NeighbourhoodMesh m(c.own, c.neighbours);
        EXPECT_EQ(m.mesh.m_facets.RemoveNoiseMedian(TRUE, nullptr, nullptr), 1);
        EXPECT_EQ(m.Own(), c.expected) << "own " << c.own;
        EXPECT_TRUE(m.mesh.m_vertices[0].IsValid());
        EXPECT_EQ(m.Lone(), 999) << "a vertex of no facet keeps its height";
    }
}

TEST(RemoveNoise, MeanIsTheIntegerMeanTruncatedTowardZero) {
    const SmoothCase cases[] = {
        {1, {2, 2}, 1},                         // 5 / 3
        {-1, {-2, -2}, -1},                     // -5 / 3
        {3, {3, 3}, 3},                         // an exact mean stays exact
        {7, {7, 7}, 7},      {0, {1, 2, 4}, 1}, // 7 / 4
        {-7, {0, 0, 0}, -1},                    // -7 / 4
    };
    for (const SmoothCase& c : cases) {
        NeighbourhoodMesh m(c.own, c.neighbours);
        EXPECT_EQ(m.mesh.m_facets.RemoveNoiseMean(TRUE), 1);
        EXPECT_EQ(m.Own(), c.expected) << "own " << c.own;
        EXPECT_TRUE(m.mesh.m_vertices[0].IsValid());
        EXPECT_EQ(m.Lone(), 999);
    }
}

// A 5 x 5 plane at height 5 with a spike of 80 at its centre (raw 20, 20).
std::unique_ptr<CTestRect> SpikedPlane() {
    auto plane = NewSurface();
    SetArea(*plane, 0, 0, 40, 40, 10);
    FillGrid(*plane, 0, 0, 5, 5, 10, [](int x, int y) { return x == 20 && y == 20 ? 80 : 5; });
    plane->CreatePolyMesh(FALSE, nullptr, nullptr);
    return plane;
}

CVertex& GridAt(C3DRectObject& plane, int row, int i) {
    return plane.m_grid[row]->ElementAt(i);
}

TEST(RemoveNoise, OnlySelectedVerticesChangeWhenAskedSo) {
    auto plane = SpikedPlane();
    GridAt(*plane, 2, 2).SetFlag(VERTEX_SELECTED, TRUE);
    GridAt(*plane, 0, 0).SetFlag(VERTEX_SELECTED, TRUE);
    GridAt(*plane, 0, 0).m_ptRaw.z = -20;
    GridAt(*plane, 4, 4).m_ptRaw.z = 60; // not selected: stays
    EXPECT_EQ(plane->m_facets.RemoveNoiseMedian(TRUE, nullptr, nullptr), 1);
    EXPECT_EQ(GridAt(*plane, 2, 2).m_ptRaw.z, 5);
    EXPECT_EQ(GridAt(*plane, 0, 0).m_ptRaw.z, 5);
    EXPECT_EQ(GridAt(*plane, 4, 4).m_ptRaw.z, 60);
    EXPECT_EQ(GridAt(*plane, 2, 2).m_ptRaw.x, 20) << "raw x and y stay";
    EXPECT_EQ(GridAt(*plane, 2, 2).m_ptRaw.y, 20);
}

TEST(RemoveNoise, WithoutSelectionEveryCornerIsSmoothedAndFacetsStay) {
    auto plane = SpikedPlane();
    GridAt(*plane, 4, 4).m_ptRaw.z = 60;
    const std::vector<std::string> before = FacetTexts(plane->m_facets);
    EXPECT_EQ(plane->m_facets.RemoveNoiseMean(FALSE), 1);
    for (int r = 0; r < 5; ++r) {
        for (int i = 0; i < 5; ++i) {
            EXPECT_LT(GridAt(*plane, r, i).m_ptRaw.z, 60) << r << "," << i;
        }
    }
    EXPECT_EQ(plane->m_facets.GetSize(), static_cast<INT_PTR>(before.size()));
    EXPECT_TRUE(FacetsLinked(plane->m_facets));
}

TEST(RemoveNoise, CancelStopsAtTheNextFacetAndKeepsTheChangesMade) {
    auto plane = SpikedPlane();
    GridAt(*plane, 0, 0).m_ptRaw.z = 70; // a corner of the first facet only
    int checks = 0;
    auto progress = CancellingProgress(1, &checks, static_cast<int>(plane->m_facets.GetSize()));
    int pos = 0;
    EXPECT_EQ(plane->m_facets.RemoveNoiseMedian(FALSE, progress.get(), &pos), 0);
    EXPECT_EQ(pos, 2) << "the position advanced once per facet started";
    EXPECT_EQ(GridAt(*plane, 0, 0).m_ptRaw.z, 5) << "the first facet was smoothed";
    EXPECT_EQ(GridAt(*plane, 2, 2).m_ptRaw.z, 80) << "the centre's facets were not reached";
}

} // namespace
