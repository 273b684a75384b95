#include "GridTestSupport.h"

#include "meshlib/polymesh/PolyMesh.h"
#include "meshlib/voxels/CubeCaseTable.h"
#include "meshlib/voxels/CubeLattice.h"
#include "platform/core/threads/ParallelRanges.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <set>

TEST(CubeCaseTable, EveryRowCrossesExactlyTheMixedEdges) {
    ASSERT_EQ(CubeCaseTable::MaskCount(), 64);
    for (int n = 0; n < CubeCaseTable::MaskCount(); ++n) {
        const int nMask = CubeCaseTable::MaskAt(n);
        EXPECT_EQ(nMask & 1, 1) << nMask;
        EXPECT_LE(std::popcount(static_cast<unsigned>(nMask)), 4) << nMask;
        const CubeCaseTable::tagCASE* pCase = CubeCaseTable::Find(nMask);
        ASSERT_NE(pCase, nullptr);
        std::multiset<int> used;
        for (int p = 0; p < pCase->nPolygons; ++p) {
            const auto& polygon = pCase->aPolygons[p];
            EXPECT_GE(polygon.nEdges, 3) << nMask;
            EXPECT_LE(polygon.nEdges, 6) << nMask;
            used.insert(polygon.aEdges, polygon.aEdges + polygon.nEdges);
        }
        std::multiset<int> mixed;
        for (int e = 0; e < 12; ++e) {
            const bool bA = (nMask >> CubeCaseTable::EDGE_CORNERS[e][0]) & 1;
            const bool bB = (nMask >> CubeCaseTable::EDGE_CORNERS[e][1]) & 1;
            if (bA != bB)
                mixed.insert(e);
        }
        EXPECT_EQ(used, mixed) << "mask " << nMask;
    }
    EXPECT_EQ(CubeCaseTable::Find(0x02), nullptr);
    EXPECT_EQ(CubeCaseTable::Find(0x1F), nullptr);
}

TEST(CubeCaseTable, EveryPolygonTurnsAwayFromItsSetCorners) {
    // Faces of neighbouring cubes meet with opposite edge directions only
    // when every polygon winds the same way: its normal (from the edge
    // midpoints) points away from the set corners of its edges.
    constexpr double CORNER_AT[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                        {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    for (int n = 0; n < CubeCaseTable::MaskCount(); ++n) {
        const int nMask = CubeCaseTable::MaskAt(n);
        const CubeCaseTable::tagCASE* pCase = CubeCaseTable::Find(nMask);
        for (int p = 0; p < pCase->nPolygons; ++p) {
            const auto& polygon = pCase->aPolygons[p];
            double aMiddles[CubeCaseTable::MAX_POLYGON_EDGES][3];
            double aTowardsSet[3] = {0, 0, 0};
            for (int e = 0; e < polygon.nEdges; ++e) {
                const int a = CubeCaseTable::EDGE_CORNERS[polygon.aEdges[e]][0];
                const int b = CubeCaseTable::EDGE_CORNERS[polygon.aEdges[e]][1];
                const int nSet = (nMask >> a) & 1 ? a : b;
                for (int q = 0; q < 3; ++q) {
                    aMiddles[e][q] = (CORNER_AT[a][q] + CORNER_AT[b][q]) / 2;
                    aTowardsSet[q] += CORNER_AT[nSet][q] - aMiddles[e][q];
                }
            }
            double aNormal[3] = {0, 0, 0};
            for (int e = 0; e < polygon.nEdges; ++e) {
                const double* u = aMiddles[e];
                const double* v = aMiddles[(e + 1) % polygon.nEdges];
                aNormal[0] += (u[1] - v[1]) * (u[2] + v[2]);
                aNormal[1] += (u[2] - v[2]) * (u[0] + v[0]);
                aNormal[2] += (u[0] - v[0]) * (u[1] + v[1]);
            }
            const double dDot = aNormal[0] * aTowardsSet[0] + aNormal[1] * aTowardsSet[1] +
                                aNormal[2] * aTowardsSet[2];
            EXPECT_LT(dDot, 0.0) << "mask " << std::hex << nMask << " polygon " << p;
        }
    }
}

namespace {
// A cube at lattice position (1, 1, 1) of a 4 x 4 x 4 grid, with the given
// corners set to the given state; polygonized into a fresh mesh.
struct tagCUBE_CASE {
    CVoxelGrid grid;
    CVoxelCube cube;
    CPolyMesh mesh;

    tagCUBE_CASE(std::initializer_list<int> corners, int nState, int nOthers, BOOL bMakeSolid)
        : tagCUBE_CASE(StatesOf(corners, nState, nOthers), bMakeSolid) {}

    // Corner c of the cube takes the state aStates[c].
    tagCUBE_CASE(const std::array<int, 8>& aStates, BOOL bMakeSolid) {
        BuildCubeGrid(grid, 4);
        const int aPos[8][3] = {{1, 1, 1}, {2, 1, 1}, {2, 2, 1}, {1, 2, 1},
                                {1, 1, 2}, {2, 1, 2}, {2, 2, 2}, {1, 2, 2}};
        for (int c = 0; c < 8; ++c) {
            cube.apCorners[c] = grid.CellNumber(aPos[c][0], aPos[c][1], aPos[c][2]);
            grid.SetState(cube.apCorners[c], aStates[static_cast<std::size_t>(c)]);
        }
        original = std::vector<int>(cube.apCorners, cube.apCorners + 8);
        cube.Polygonize(grid, mesh, bMakeSolid);
    }

    static std::array<int, 8> StatesOf(std::initializer_list<int> corners, int nState,
                                       int nOthers) {
        std::array<int, 8> aStates;
        aStates.fill(nOthers);
        for (int c : corners)
            aStates[static_cast<std::size_t>(c)] = nState;
        return aStates;
    }

    std::vector<int> original;

    // Midpoint of an edge of the cube in its original corner order.
    VECTORF EdgeMiddle(int nEdge) const {
        float a[3], b[3];
        grid.CellCentre(original[CubeCaseTable::EDGE_CORNERS[nEdge][0]], a);
        grid.CellCentre(original[CubeCaseTable::EDGE_CORNERS[nEdge][1]], b);
        return {(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2};
    }

    // The face's vertices as edges of the original cube.
    std::vector<int> FaceEdges(int f) const {
        std::vector<int> aEdges;
        for (int v : mesh.Face(f).aVertices) {
            const VECTORF p = mesh.VertexPosition(v);
            for (int e = 0; e < 12; ++e) {
                const VECTORF m = EdgeMiddle(e);
                if (p.x == m.x && p.y == m.y && p.z == m.z)
                    aEdges.push_back(e);
            }
        }
        return aEdges;
    }
};
} // namespace

TEST(CubePolygonizer, UpperCornersAreExchangedAndReversed) {
    // Corners 4 and 5 set: exchanged to mask 0x03, quadrilateral 1 3 8 9 of
    // the exchanged cube, in reverse order. In the original cube, edges 1,
    // 3, 8, 9 of the exchanged corners are 5, 7, 8, 9.
    tagCUBE_CASE c({4, 5}, CVoxelGrid::CELL_SURFACE, CVoxelGrid::CELL_EMPTY, FALSE);
    ASSERT_EQ(c.mesh.m_nFaces, 1);
    EXPECT_EQ(c.FaceEdges(0), (std::vector<int>{9, 8, 7, 5}));
    EXPECT_EQ(c.cube.apCorners[0], c.original[4]);
}

TEST(CubePolygonizer, FourCornerCaseGivesTriangleAndPentagon) {
    tagCUBE_CASE c({0, 2, 3, 5}, CVoxelGrid::CELL_SURFACE, CVoxelGrid::CELL_EMPTY, FALSE);
    ASSERT_EQ(c.mesh.m_nFaces, 2);
    EXPECT_EQ(c.FaceEdges(0), (std::vector<int>{9, 4, 5}));
    EXPECT_EQ(c.FaceEdges(1), (std::vector<int>{0, 1, 10, 11, 8}));
    EXPECT_EQ(c.mesh.RegularVertexCount(), 8);
}

TEST(CubePolygonizer, ComplementedMaskIsReversed) {
    // Seven corners set: complemented to the single corner 1, rotated to
    // corner 0 (triangle 0 3 8 of the turned cube), reversed.
    tagCUBE_CASE c({0, 2, 3, 4, 5, 6, 7}, CVoxelGrid::CELL_SURFACE, CVoxelGrid::CELL_EMPTY, FALSE);
    ASSERT_EQ(c.mesh.m_nFaces, 1);
    // Turned cube corner 0 is original corner 1: its edges 0, 3, 8 are the
    // original edges 1, 0, 9; reversed: 9 0 1.
    EXPECT_EQ(c.FaceEdges(0), (std::vector<int>{9, 0, 1}));
}

TEST(CubePolygonizer, SolidCubeGivesNothingAndInsideCornersFlagVertices) {
    tagCUBE_CASE solid({}, CVoxelGrid::CELL_INSIDE, CVoxelGrid::CELL_INSIDE, TRUE);
    EXPECT_EQ(solid.mesh.m_nFaces, 0);
    // Without bMakeSolid inside corners are not set; with it they are, and
    // vertices next to them carry the near-inside flag.
    tagCUBE_CASE open({0}, CVoxelGrid::CELL_INSIDE, CVoxelGrid::CELL_EMPTY, FALSE);
    EXPECT_EQ(open.mesh.m_nFaces, 0);
    tagCUBE_CASE made({0}, CVoxelGrid::CELL_INSIDE, CVoxelGrid::CELL_EMPTY, TRUE);
    ASSERT_EQ(made.mesh.m_nFaces, 1);
    for (int v : made.mesh.Face(0).aVertices)
        EXPECT_TRUE(made.mesh.Vertex(v).nFlags & MESHVERTEX_NEAR_INSIDE);
}

TEST(CubePolygonizer, CubeWithEmptySurfaceAndInsideCornersFacesOnlyTheEmptyOnes) {
    // A step of a slanted surface one cell thin: corner 0 empty, corner 6
    // inside, the others surface cells. The polygons part the empty corner
    // from the rest, as when made solid; wrapping the surface corners would
    // also cut off corner 6 with a triangle turned towards the inside.
    constexpr int E = CVoxelGrid::CELL_EMPTY, S = CVoxelGrid::CELL_SURFACE,
                  I = CVoxelGrid::CELL_INSIDE;
    const std::array<int, 8> aStep = {E, S, S, S, S, S, I, S};
    tagCUBE_CASE open(aStep, FALSE);
    tagCUBE_CASE solid(aStep, TRUE);
    ASSERT_EQ(open.mesh.m_nFaces, 1);
    EXPECT_EQ(open.FaceEdges(0), solid.FaceEdges(0));
    std::vector<int> aEdges = open.FaceEdges(0);
    std::sort(aEdges.begin(), aEdges.end());
    EXPECT_EQ(aEdges, (std::vector<int>{0, 3, 8}));
    // Without an inside corner the surface corners are wrapped as before.
    tagCUBE_CASE plain({0, 6}, E, S, FALSE);
    EXPECT_EQ(plain.mesh.m_nFaces, 2);
}

TEST(CubeLattice, SingleSurfaceCellGivesEightTriangles) {
    CVoxelGrid grid;
    BuildCubeGrid(grid, 5);
    SetCell(grid, 2, 2, 2, CVoxelGrid::CELL_SURFACE);
    CCubeLattice lattice;
    lattice.Build(grid);
    EXPECT_EQ(lattice.GetCubeCount(), 8);
    CPolyMesh mesh;
    lattice.PolygonizeAll(grid, mesh, FALSE);
    EXPECT_EQ(mesh.m_nFaces, 8);
    EXPECT_EQ(mesh.RegularVertexCount(), 24);
    for (int f = 0; f < mesh.m_nFaces; ++f) {
        EXPECT_EQ(mesh.Face(f).VertexCount(), 3);
        EXPECT_EQ(mesh.Face(f).nId, f);
        EXPECT_NE(mesh.Face(f).pCube, nullptr);
    }
}

TEST(CubeLattice, KeepsSurfaceInsideCubesOnlyNearEmptyInsideContact) {
    // A row of inside cells between surface cells: cubes between surface and
    // inside cells only are trimmed unless a cube with empty and inside
    // corners (and no surface corner) is among their 26 neighbours.
    CVoxelGrid grid;
    BuildCubeGrid(grid, 8);
    for (int k = 1; k <= 6; ++k)
        for (int j = 1; j <= 6; ++j)
            for (int i = 1; i <= 6; ++i)
                SetCell(grid, i, j, k, CVoxelGrid::CELL_SURFACE);
    SetCell(grid, 3, 3, 3, CVoxelGrid::CELL_INSIDE);
    CCubeLattice lattice;
    lattice.Build(grid);
    // The inside cell touches only surface cells: its eight cubes are trimmed.
    EXPECT_EQ(lattice.FindCube(2, 2, 2), nullptr);
    EXPECT_EQ(lattice.FindCube(3, 3, 3), nullptr);
    // Empty the other seven corners of cube (3,3,3): it then has only empty
    // and inside corners and marks its neighbours.
    for (int k = 3; k <= 4; ++k)
        for (int j = 3; j <= 4; ++j)
            SetCell(grid, 4, j, k, CVoxelGrid::CELL_EMPTY);
    SetCell(grid, 3, 4, 3, CVoxelGrid::CELL_EMPTY);
    SetCell(grid, 3, 3, 4, CVoxelGrid::CELL_EMPTY);
    SetCell(grid, 3, 4, 4, CVoxelGrid::CELL_EMPTY);
    lattice.Build(grid);
    // Cube (3,3,3) has corners (3..4, 3..4, 3..4): inside and empty only.
    EXPECT_NE(lattice.FindCube(3, 3, 3), nullptr);
    // Cube (2,2,2) has surface and inside corners and now a marking neighbour.
    EXPECT_NE(lattice.FindCube(2, 2, 2), nullptr);
}

TEST(CubeLattice, KeepsTheCubesOfACellAfterAnyRunOfEmptyColumns) {
    for (int x = 1; x <= 29; ++x) {
        CVoxelGrid grid;
        BuildCubeGrid(grid, 32);
        SetCell(grid, x, 5, 6, CVoxelGrid::CELL_SURFACE);
        CCubeLattice lattice;
        lattice.Build(grid);
        EXPECT_EQ(lattice.GetCubeCount(), 8) << x;
        for (int c = 0; c < 8; ++c)
            EXPECT_NE(lattice.FindCube(x - 1 + (c & 1), 4 + ((c >> 1) & 1), 5 + (c >> 2)), nullptr)
                << x << " " << c;
    }
}

TEST(CubeLattice, BuiltOnAPoolItListsTheSameCubesInTheSameOrder) {
    // A shell of surface cells around inside cells, with gaps: cubes of
    // every kind in many rows, over several ranges of rows.
    CVoxelGrid grid;
    BuildCubeGrid(grid, 40);
    for (int k = 2; k < 38; ++k)
        for (int j = 2; j < 38; ++j)
            for (int i = 2; i < 38; ++i) {
                const int d = (i - 20) * (i - 20) + (j - 20) * (j - 20) + (k - 20) * (k - 20);
                if (d < 150)
                    SetCell(grid, i, j, k, CVoxelGrid::CELL_INSIDE);
                else if (d < 260 && (i + 2 * j + 3 * k) % 11 != 0)
                    SetCell(grid, i, j, k, CVoxelGrid::CELL_SURFACE);
            }
    CCubeLattice alone;
    alone.Build(grid);
    ASSERT_GT(alone.GetCubeCount(), 1000);
    CParallelRanges pool(3);
    CCubeLattice pooled;
    pooled.Build(grid, &pool);
    ASSERT_EQ(pooled.GetCubeCount(), alone.GetCubeCount());
    for (int n = 0; n < alone.GetCubeCount(); ++n) {
        ASSERT_EQ(pooled.GetCube(n).nSlot, alone.GetCube(n).nSlot) << n;
        ASSERT_TRUE(std::equal(std::begin(alone.GetCube(n).apCorners),
                               std::end(alone.GetCube(n).apCorners),
                               std::begin(pooled.GetCube(n).apCorners)))
            << n;
    }
}
