/*
 * Checks that CWeldedPolygonizer, in one call, leaves the same mesh links as
 * CCubeLattice::PolygonizeAll followed by CMeshBuilder::Weld. LinkState reduces each mesh to plain
 * vectors with renumbered vertices, so that the two paths compare field by field. A second case
 * uses cells so small that the weld would delete faces. There Polygonize must return FALSE and
 * leave both the mesh and the lattice's cube corners as they were.
 */
#include "GridTestSupport.h"

#include "meshlib/polymesh/MeshBuilder.h"
#include "meshlib/polymesh/PolyMesh.h"
#include "meshlib/polymesh/WeldedPolygonizer.h"
#include "meshlib/voxels/CubeLattice.h"
#include "meshlib/voxels/Voxelizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {
// Everything of a mesh that later steps read, with the vertices numbered as
// Compact would number them (those without faces left out) and edges named
// by their ends.
struct tagLINK_STATE {
    std::vector<std::vector<std::int64_t>> aFaceVertices, aFaceEdges, aVertexFaces, aVertexEdges;
    std::vector<std::vector<std::int64_t>> aEdges; // live edges in list order: ends, then faces
    std::vector<int> aFlags;
    std::vector<float> aCoords;
    bool operator==(const tagLINK_STATE&) const = default;
};

tagLINK_STATE LinkState(const CPolyMesh& mesh) {
    tagLINK_STATE state;
    // Vertices with faces get consecutive numbers in slot order; faceless ones keep -1. Unused
    // vertex slots therefore do not make two otherwise equal meshes differ.
    std::vector<int> aNumber(mesh.m_aVertices.size(), -1);
    int nNext = 0;
    for (std::size_t v = 0; v < aNumber.size(); ++v) {
        if (!mesh.m_aVertices[v].aFaces.empty())
            aNumber[v] = nNext++;
    }
    auto number = [&](int v) { return aNumber[static_cast<std::size_t>(v)]; };
    auto ends = [&](const CMeshEdge* pEdge) {
        // Packs both renumbered ends into one value, with end 0 in the high 32 bits. For example,
        // ends 3 and 5 give 3 << 32 | 5.
        return std::int64_t{number(pEdge->nEnd0)} << 32 | number(pEdge->nEnd1);
    };
    // Every face slot up to m_nFaces is recorded, whether linked or not, so the face numbering of
    // both paths must agree too.
    for (int f = 0; f < mesh.m_nFaces; ++f) {
        const CMeshFace& face = mesh.Face(f);
        auto& aVertices = state.aFaceVertices.emplace_back();
        for (int v : face.aVertices)
            aVertices.push_back(number(v));
        auto& aEdges = state.aFaceEdges.emplace_back();
        for (const CMeshEdge* pEdge : face.aEdges)
            aEdges.push_back(ends(pEdge));
    }
    for (std::size_t v = 0; v < aNumber.size(); ++v) {
        if (aNumber[v] < 0)
            continue;
        const CMeshVertex& vertex = mesh.m_aVertices[v];
        state.aVertexFaces.emplace_back(vertex.aFaces.begin(), vertex.aFaces.end());
        auto& aEdges = state.aVertexEdges.emplace_back();
        for (const CMeshEdge* pEdge : vertex.aEdges)
            aEdges.push_back(ends(pEdge));
        state.aFlags.push_back(vertex.nFlags);
        state.aCoords.insert(state.aCoords.end(), {vertex.x, vertex.y, vertex.z});
    }
    // Edges without faces are skipped. The rest keep m_aEdges order, so the two paths must also
    // list live edges in the same order.
    for (const CMeshEdge* pEdge : mesh.m_aEdges) {
        if (pEdge->aFaces.empty())
            continue;
        auto& edge = state.aEdges.emplace_back();
        edge.push_back(ends(pEdge));
        edge.insert(edge.end(), pEdge->aFaces.begin(), pEdge->aFaces.end());
    }
    return state;
}

// A relief scanned from above, like a plane scan with noise.
std::vector<tagMESH_POINT> ReliefPoints(int nSide, unsigned nSeed) {
    // The fixed seed gives the same points on every run.
    std::mt19937 random(nSeed);
    std::uniform_real_distribution<double> jitter(-0.3, 0.3);
    std::vector<tagMESH_POINT> aPoints;
    for (int j = 0; j < nSide; ++j)
        for (int i = 0; i < nSide; ++i) {
            // Each sample is moved up to 0.3 of a grid step. With 60 samples per side over 50
            // units, one step is about 0.83.
            const double x = 50.0 * (i + jitter(random)) / nSide;
            const double y = 50.0 * (j + jitter(random)) / nSide;
            aPoints.push_back(
                MakePoint(static_cast<float>(x), static_cast<float>(y),
                          static_cast<float>(6.0 * std::sin(x / 6.0) * std::cos(y / 8.0) +
                                             2.0 * std::sin(x / 2.0 + y / 3.0))));
        }
    return aPoints;
}

// The reference path: polygonizing and welding as two separate steps on a fresh lattice.
tagLINK_STATE PolygonizedAndWelded(CVoxelGrid& grid, BOOL bMakeSolid) {
    CCubeLattice lattice;
    lattice.Build(grid);
    CPolyMesh mesh;
    lattice.PolygonizeAll(grid, mesh, bMakeSolid);
    CMeshBuilder(mesh, grid).Weld(lattice);
    return LinkState(mesh);
}

tagLINK_STATE PolygonizedWelded(CVoxelGrid& grid, BOOL bMakeSolid) {
    CCubeLattice lattice;
    lattice.Build(grid);
    CPolyMesh mesh;
    EXPECT_TRUE(CWeldedPolygonizer(lattice, grid, mesh).Polygonize(bMakeSolid));
    return LinkState(mesh);
}
} // namespace

TEST(WeldedPolygonizer, LeavesTheLinksOfPolygonizingAndWelding) {
    // Three combinations of open-side mask, gap and solid flag. Each builds its own grid from the
    // same points.
    for (const auto& [nOpenSides, nGap, bMakeSolid] :
         {std::tuple{0x30, 8, FALSE}, std::tuple{0, 8, TRUE}, std::tuple{0x3F, 2, FALSE}}) {
        SCOPED_TRACE(std::to_string(nOpenSides) + " " + std::to_string(bMakeSolid));
        std::vector<tagMESH_POINT> aPoints = ReliefPoints(60, 3);
        CVoxelGrid grid;
        CVoxelizer().Voxelize(aPoints.data(), static_cast<int>(aPoints.size()), grid, nGap,
                              nOpenSides);
        const tagLINK_STATE expected = PolygonizedAndWelded(grid, bMakeSolid);
        const tagLINK_STATE state = PolygonizedWelded(grid, bMakeSolid);
        // Keeps the comparisons below from passing with two empty meshes.
        ASSERT_FALSE(expected.aFaceVertices.empty());
        EXPECT_EQ(state.aFaceVertices, expected.aFaceVertices);
        EXPECT_EQ(state.aVertexFaces, expected.aVertexFaces);
        EXPECT_EQ(state.aEdges, expected.aEdges);
        EXPECT_EQ(state.aVertexEdges, expected.aVertexEdges);
        EXPECT_EQ(state.aFaceEdges, expected.aFaceEdges);
        EXPECT_EQ(state.aFlags, expected.aFlags);
        EXPECT_EQ(state.aCoords, expected.aCoords);
    }
}

TEST(WeldedPolygonizer, LeavesCellsBelowTheToleranceToTheWeld) {
    // Cells of 1e-5: the places of a face's corners count as one, which
    // the weld handles by deleting faces.
    CVoxelGrid grid;
    const float boxMin[3] = {0, 0, 0};
    const float boxMax[3] = {4e-5f, 4e-5f, 4e-5f};
    // Build adds a spare layer on each side, so this grid has 6 cells per axis. The surface cells
    // set below are inner cells 1..3 by 1..2 at layer 2.
    grid.Build(boxMin, boxMax, 1e-5f);
    for (int j = 1; j <= 2; ++j)
        for (int i = 1; i <= 3; ++i)
            SetCell(grid, i, j, 2, CVoxelGrid::CELL_SURFACE);
    CCubeLattice lattice;
    lattice.Build(grid);
    ASSERT_GT(lattice.GetCubeCount(), 0);
    // The first cube's corners are copied before polygonizing, so the check below can show they
    // are unchanged afterwards.
    const std::vector<int> aCorners(lattice.GetCube(0).apCorners, lattice.GetCube(0).apCorners + 8);
    CPolyMesh mesh;
    // A FALSE return comes with an empty mesh: no vertices, no face slots and no edges.
    EXPECT_FALSE(CWeldedPolygonizer(lattice, grid, mesh).Polygonize(FALSE));
    EXPECT_EQ(mesh.TotalVertexCount(), 0);
    EXPECT_EQ(mesh.FaceSlotCount(), 0);
    EXPECT_TRUE(mesh.m_aEdges.empty());
    EXPECT_EQ(std::vector<int>(lattice.GetCube(0).apCorners, lattice.GetCube(0).apCorners + 8),
              aCorners);
}
