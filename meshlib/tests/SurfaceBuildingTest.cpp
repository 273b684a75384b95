#include "GridTestSupport.h"
#include "SurfaceTestSupport.h"

#include "meshlib/polymesh/MeshBuilder.h"
#include "meshlib/voxels/CubeLattice.h"

#include <gtest/gtest.h>

#include <algorithm>

TEST(Weld, NeighbouringQuadsShareTwoVerticesAndOneEdge) {
    // A surface slab at k = 2 over x 1..3, y 1..2: the cubes (1,1,1) and
    // (2,1,1) each give a quadrilateral across their vertical edges.
    CVoxelGrid grid;
    BuildCubeGrid(grid, 6);
    for (int j = 1; j <= 2; ++j)
        for (int i = 1; i <= 3; ++i)
            SetCell(grid, i, j, 2, CVoxelGrid::CELL_SURFACE);
    CCubeLattice lattice;
    lattice.Build(grid);
    CPolyMesh mesh;
    lattice.PolygonizeAll(grid, mesh, FALSE);
    CMeshBuilder builder(mesh, grid);
    builder.Weld(lattice);
    const CVoxelCube* pLeft = lattice.FindCube(1, 1, 1);
    const CVoxelCube* pRight = lattice.FindCube(2, 1, 1);
    ASSERT_TRUE(pLeft && pRight);
    ASSERT_EQ(pLeft->nFaceCount, 1);
    ASSERT_EQ(pRight->nFaceCount, 1);
    const CMeshFace& left = mesh.Face(lattice.GetFaces(*pLeft)[0]);
    const CMeshFace& right = mesh.Face(lattice.GetFaces(*pRight)[0]);
    ASSERT_EQ(left.VertexCount(), 4);
    ASSERT_EQ(right.VertexCount(), 4);
    int nShared = 0;
    for (int v : left.aVertices)
        nShared += right.HasVertex(v);
    EXPECT_EQ(nShared, 2);
    int nSharedEdges = 0;
    for (const CMeshEdge* pEdge : left.aEdges)
        nSharedEdges += std::count(right.aEdges.begin(), right.aEdges.end(), pEdge) > 0;
    EXPECT_EQ(nSharedEdges, 1);
    // Welding never joins two vertices of one cube's faces.
    for (int f = 0; f < mesh.m_nFaces; ++f) {
        const auto& aVertices = mesh.Face(f).aVertices;
        std::vector<int> sorted(aVertices.begin(), aVertices.end());
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
    }
}

TEST(CloseHoles, SquareHoleBecomesTwoTriangles) {
    CPolyMesh mesh;
    BuildQuadBox(mesh, 2, [](int side, int u, int v) { return side == 5 && u == 0 && v == 1; });
    ASSERT_EQ(SurfaceStats(mesh).nBorderEdges, 4);
    const int nFacesBefore = mesh.m_nFaces;
    CVoxelGrid grid;
    CMeshBuilder(mesh, grid).CloseHoles(FALSE);
    // One quadrilateral face, split at once into two triangles.
    ASSERT_EQ(mesh.m_nFaces, nFacesBefore + 2);
    for (int f = nFacesBefore; f < mesh.m_nFaces; ++f) {
        EXPECT_EQ(mesh.Face(f).VertexCount(), 3);
        EXPECT_EQ(mesh.Face(f).pCube, nullptr);
    }
    const tagSURFACE_STATS stats = SurfaceStats(mesh);
    EXPECT_EQ(stats.nBorderEdges, 0);
    EXPECT_EQ(stats.nNonManifoldEdges, 0);
    // The new faces turn outwards like the box: every edge is run along
    // once in each direction.
    for (const CMeshEdge* pEdge : mesh.m_aEdges) {
        if (pEdge->aFaces.size() != 2)
            continue;
        EXPECT_NE(mesh.FaceHasDirectedEdge(pEdge->aFaces[0], pEdge->nEnd0, pEdge->nEnd1),
                  mesh.FaceHasDirectedEdge(pEdge->aFaces[1], pEdge->nEnd0, pEdge->nEnd1));
    }
}

TEST(CloseHoles, HoleNextToInsideCellStaysOpenUnlessSolid) {
    for (const BOOL bMakeSolid : {FALSE, TRUE}) {
        CPolyMesh mesh;
        auto vertices = BuildQuadBox(
            mesh, 2, [](int side, int u, int v) { return side == 5 && u == 0 && v == 1; });
        // A corner of the hole lies next to an inside cell.
        mesh.Vertex(vertices.at({0, 1, 2})).nFlags |= MESHVERTEX_NEAR_INSIDE;
        CVoxelGrid grid;
        CMeshBuilder(mesh, grid).CloseHoles(bMakeSolid);
        EXPECT_EQ(SurfaceStats(mesh).nBorderEdges, bMakeSolid ? 0 : 4) << bMakeSolid;
    }
}

TEST(CloseHoles, HolesTouchingAtAJunctionAreClosedSeparately) {
    // Two quads of the top side that meet only at the side's centre are
    // missing: the centre has four border edges and is a junction. Each
    // chain runs from the centre round its hole back to the centre.
    CPolyMesh mesh;
    auto vertices = BuildQuadBox(mesh, 2, [](int side, int u, int v) {
        return side == 5 && ((u == 0 && v == 0) || (u == 1 && v == 1));
    });
    const int nCentre = vertices.at({1, 1, 2});
    const int nCorner = vertices.at({0, 0, 2});
    mesh.Vertex(nCorner).nFlags |= MESHVERTEX_JUNCTION; // stale bit from an earlier pass
    CVoxelGrid grid;
    CBorderLoops borders(mesh);
    std::vector<CMeshEdge*> aBorder;
    borders.CollectBorderEdges(aBorder);
    ASSERT_EQ(aBorder.size(), 8u);
    std::vector<CBorderLoop> aLoops;
    borders.BuildBorderLoops(aBorder, aLoops);
    EXPECT_TRUE(mesh.Vertex(nCentre).nFlags & MESHVERTEX_JUNCTION);
    EXPECT_FALSE(mesh.Vertex(nCorner).nFlags & MESHVERTEX_JUNCTION);
    ASSERT_EQ(aLoops.size(), 2u);
    for (const CBorderLoop& loop : aLoops) {
        EXPECT_EQ(loop.size(), 4u);
        EXPECT_TRUE(CBorderLoops::IsClosed(loop));
        EXPECT_EQ(loop.front()->nEnd0, nCentre);
        for (std::size_t n = 0; n + 1 < loop.size(); ++n)
            EXPECT_EQ(loop[n]->nEnd1, loop[n + 1]->nEnd0);
    }
    CMeshBuilder(mesh, grid).CloseLoops(aLoops, FALSE);
    EXPECT_EQ(SurfaceStats(mesh).nBorderEdges, 0);
}

TEST(CloseHoles, OpenChainsBetweenTwoJunctionsAreClosedAsAPair) {
    // Three quads of the top side on its diagonal are missing. The middle
    // hole's corners (1,1) and (2,2) are junctions, so its border is chained
    // as two open halves between them, which the pair step joins.
    CPolyMesh mesh;
    auto vertices =
        BuildQuadBox(mesh, 3, [](int side, int u, int v) { return side == 5 && u == v; });
    CBorderLoops borders(mesh);
    std::vector<CMeshEdge*> aBorder;
    borders.CollectBorderEdges(aBorder);
    ASSERT_EQ(aBorder.size(), 12u);
    std::vector<CBorderLoop> aLoops;
    borders.BuildBorderLoops(aBorder, aLoops);
    ASSERT_EQ(aLoops.size(), 3u);
    const int nJunctionA = vertices.at({1, 1, 3});
    const int nJunctionB = vertices.at({2, 2, 3});
    int nJoined = 0;
    for (const CBorderLoop& loop : aLoops) {
        EXPECT_EQ(loop.size(), 4u);
        EXPECT_TRUE(CBorderLoops::IsClosed(loop));
        bool bA = false, bB = false;
        for (const CMeshEdge* pEdge : loop) {
            bA = bA || pEdge->nEnd0 == nJunctionA;
            bB = bB || pEdge->nEnd0 == nJunctionB;
        }
        nJoined += bA && bB;
    }
    EXPECT_EQ(nJoined, 1);
    CVoxelGrid grid;
    CMeshBuilder(mesh, grid).CloseLoops(aLoops, FALSE);
    const tagSURFACE_STATS stats = SurfaceStats(mesh);
    EXPECT_EQ(stats.nBorderEdges, 0);
    EXPECT_EQ(stats.nNonManifoldEdges, 0);
}

TEST(CloseHoles, HoleWithJunctionsAtThreeCornersIsClosedOnceTheHolesBesideItAre) {
    // The quad (1,1) of the top side is missing, and so are the three quads
    // that touch it only at its corners (1,1), (2,1) and (1,2). Chained
    // between those junctions, the middle hole's border is three open pieces
    // that no pair joins; the corner holes are chained round to their
    // junction and closed. Without the junctions, the next pass closes the
    // middle hole as well.
    CPolyMesh mesh;
    BuildQuadBox(mesh, 4, [](int side, int u, int v) {
        return side == 5 && ((u == 1 && v == 1) || (u == 0 && v == 0) || (u == 2 && v == 0) ||
                             (u == 0 && v == 2));
    });
    ASSERT_EQ(SurfaceStats(mesh).nBorderEdges, 16);
    CVoxelGrid grid;
    CMeshBuilder(mesh, grid).CloseHoles(FALSE);
    const tagSURFACE_STATS stats = SurfaceStats(mesh);
    EXPECT_EQ(stats.nBorderEdges, 0);
    EXPECT_EQ(stats.nNonManifoldEdges, 0);
    EXPECT_EQ(stats.nVertices - stats.nEdges + stats.nFaces, 2);
}
