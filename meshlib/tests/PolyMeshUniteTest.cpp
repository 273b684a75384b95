#include "meshlib/polymesh/PolyMesh.h"
#include "meshlib/tests/PolyMeshTestUtil.h"

#include <gtest/gtest.h>

namespace {

int LiveFacesOf(const CPolyMesh& mesh, int v) {
    return static_cast<int>(mesh.Vertex(v).aFaces.size());
}

// Two triangles on the edge 0-1: (0 1 2) and (1 0 3).
void AddDiamond(CPolyMesh& mesh) {
    AddTestVertex(mesh, 0, 0, 0);
    AddTestVertex(mesh, 2, 0, 0);
    AddTestVertex(mesh, 1, 1, 0);
    AddTestVertex(mesh, 1, -1, 0);
    AddTestFace(mesh, {0, 1, 2});
    AddTestFace(mesh, {1, 0, 3});
}

TEST(PolyMeshUnite, LinkTestOnAnEdge) {
    CPolyMesh tetra;
    AddTestVertex(tetra, 0, 0, 0);
    AddTestVertex(tetra, 1, 0, 0);
    AddTestVertex(tetra, 0, 1, 0);
    AddTestVertex(tetra, 0, 0, 1);
    AddTestFace(tetra, {0, 2, 1});
    AddTestFace(tetra, {0, 1, 3});
    AddTestFace(tetra, {1, 2, 3});
    AddTestFace(tetra, {2, 0, 3});
    // Every far end belongs to the two faces on the edge.
    EXPECT_EQ(tetra.IsEnableUniteVertex(0, 1), 1);

    CPolyMesh mesh;
    AddDiamond(mesh);
    EXPECT_EQ(mesh.IsEnableUniteVertex(0, 1), 1);
    // Both ends get an edge to vertex 4, which is no corner of the diamond.
    AddTestVertex(mesh, 1, 5, 0);
    AddTestVertex(mesh, -1, 5, 0);
    AddTestVertex(mesh, 3, 5, 0);
    AddTestFace(mesh, {0, 4, 5});
    AddTestFace(mesh, {1, 6, 4});
    EXPECT_EQ(mesh.IsEnableUniteVertex(0, 1), 0);
}

TEST(PolyMeshUnite, LinkTestWithoutAnEdgeCountsFacesAtTheFirstCommonNeighbour) {
    CPolyMesh mesh;
    AddDiamond(mesh);
    // Vertices 2 and 3 share the neighbours 1 and 0 (1 comes first in 2's edge
    // list); the edges 1-2 and 1-3 have one face each.
    EXPECT_EQ(mesh.IsEnableUniteVertex(2, 3), 1);
    AddTestVertex(mesh, 3, -1, 0);
    AddTestFace(mesh, {1, 4, 3}); // edge 1-3 now has two faces
    EXPECT_EQ(mesh.IsEnableUniteVertex(2, 3), 0);
}

TEST(PolyMeshUnite, UnitingAcrossAnEdgeDeletesBothTriangles) {
    CPolyMesh mesh;
    AddDiamond(mesh);
    AddTestVertex(mesh, -1, 0, 0);
    AddTestFace(mesh, {0, 3, 4});
    mesh.Vertex(0).nFlags = MESHVERTEX_NEAR_INSIDE;
    mesh.UniteVertex(0, 1);

    EXPECT_TRUE(mesh.Face(0).IsDeleted());
    EXPECT_TRUE(mesh.Face(1).IsDeleted());
    EXPECT_EQ(mesh.Face(2).aVertices, (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(LiveFacesOf(mesh, 0), 0);
    EXPECT_EQ(mesh.Vertex(1).aFaces, (std::vector<int>{2}));
    EXPECT_EQ(mesh.Vertex(1).nFlags, MESHVERTEX_NEAR_INSIDE);
    EXPECT_FLOAT_EQ(mesh.Vertex(0).x, 0.0f); // keeps its place until compaction
    mesh.Compact();
    EXPECT_EQ(mesh.m_nFaces, 1);
    EXPECT_EQ(mesh.RegularVertexCount(), 3);
}

TEST(PolyMeshUnite, ForcedUnitingClearsAnOverfullCommonNeighbour) {
    // h = 0 joins a = 1 by two faces and b = 2 by one.
    CPolyMesh mesh;
    AddTestVertex(mesh, 0, 0, 0);
    AddTestVertex(mesh, 1, 0, 0);
    AddTestVertex(mesh, -1, 0, 0);
    AddTestVertex(mesh, 0, 1, 0);
    AddTestVertex(mesh, 0, -1, 0);
    AddTestVertex(mesh, -1, 1, 0);
    AddTestFace(mesh, {0, 1, 3});
    AddTestFace(mesh, {1, 0, 4});
    AddTestFace(mesh, {0, 2, 5});
    ASSERT_EQ(mesh.IsEnableUniteVertex(1, 2), 0);
    mesh.forceUniteVertex(1, 2);
    for (int f = 0; f < 3; ++f)
        EXPECT_TRUE(mesh.Face(f).IsDeleted());
    EXPECT_EQ(mesh.IsEnableUniteVertex(1, 2), 1);
}

TEST(PolyMeshUnite, ForcedUnitingOfALongChainNeedsNoDeepStack) {
    // A chain h(-1), h(0), h(1), ... where h(k) joins h(k-1) by two faces and
    // h(k-2) by one, each face with a private third corner. Forcing h(0) onto
    // h(-1) forces h(1) onto h(0), that forces h(2) onto h(1), and so on to the
    // end of the chain.
    CPolyMesh mesh;
    const int nChain = 20000;
    auto chain = [](int k) { return k + 1; }; // vertex number of h(k)
    for (int k = -1; k <= nChain; ++k)
        AddTestVertex(mesh, static_cast<float>(k), 0, 0);
    auto fin = [&mesh](int v, int w) {
        const int p = AddTestVertex(mesh, 0, 1, static_cast<float>(mesh.RegularVertexCount()));
        AddTestFace(mesh, {v, w, p});
    };
    for (int k = 1; k <= nChain; ++k) {
        fin(chain(k), chain(k - 1));
        fin(chain(k - 1), chain(k));
        fin(chain(k), chain(k - 2));
    }
    mesh.forceUniteVertex(chain(0), chain(-1));
    for (int f = 0; f < mesh.m_nFaces; ++f)
        EXPECT_TRUE(mesh.Face(f).IsDeleted()) << f;
    ExpectConsistentLinks(mesh);
}

TEST(PolyMeshRepair, ThreeCoincidentCornersCollapseOntoTheFirst) {
    CPolyMesh mesh;
    for (int i = 0; i < 3; ++i)
        AddTestVertex(mesh, 5, 5, 0);
    AddTestVertex(mesh, 0, 0, 0);
    AddTestVertex(mesh, 10, 0, 0);
    AddTestVertex(mesh, 10, 10, 0);
    const int flat = AddTestFace(mesh, {0, 1, 2});
    const int f1 = AddTestFace(mesh, {1, 3, 4});
    const int f2 = AddTestFace(mesh, {2, 4, 5});
    mesh.RepairFlatTriangle(flat, 30.0f, 150.0f);

    EXPECT_TRUE(mesh.Face(flat).IsDeleted());
    EXPECT_EQ(mesh.Face(f1).aVertices, (std::vector<int>{0, 3, 4}));
    EXPECT_EQ(mesh.Face(f2).aVertices, (std::vector<int>{0, 4, 5}));
    EXPECT_EQ(LiveFacesOf(mesh, 1), 0);
    EXPECT_EQ(LiveFacesOf(mesh, 2), 0);
    EXPECT_EQ(mesh.Vertex(0).aFaces, (std::vector<int>{f1, f2}));
}

TEST(PolyMeshRepair, FlatTriangleOnTheBorderIsDeletedAlone) {
    CPolyMesh mesh;
    AddTestVertex(mesh, 0, 0, 0);
    AddTestVertex(mesh, 2, 0, 0);
    AddTestVertex(mesh, 1, 0, 0); // on the long edge 0-1
    AddTestVertex(mesh, 1, 1, 0);
    const int flat = AddTestFace(mesh, {0, 1, 2});
    const int side = AddTestFace(mesh, {2, 1, 3});
    mesh.RepairAround(2);

    EXPECT_TRUE(mesh.Face(flat).IsDeleted());
    EXPECT_EQ(mesh.Face(side).aVertices, (std::vector<int>{2, 1, 3}));
    EXPECT_TRUE(mesh.Face(side).IsLinked());
    EXPECT_FLOAT_EQ(mesh.Vertex(2).x, 1.0f);
}

TEST(PolyMeshRepair, FlatTriangleOnASharedEdgeIsFlipped) {
    CPolyMesh mesh;
    AddTestVertex(mesh, 0, 0, 0);
    AddTestVertex(mesh, 2, 0, 0);
    AddTestVertex(mesh, 1, 0, 0);  // flat corner, on the long edge 0-1
    AddTestVertex(mesh, 1, -1, 0); // proper neighbour across 0-1
    const int flat = AddTestFace(mesh, {0, 1, 2});
    const int proper = AddTestFace(mesh, {1, 0, 3});
    mesh.RepairAround(2);

    EXPECT_EQ(mesh.Face(flat).aVertices, (std::vector<int>{0, 3, 2}));
    EXPECT_EQ(mesh.Face(proper).aVertices, (std::vector<int>{3, 1, 2}));
    const VECTORF n1 = mesh.FaceNormal(mesh.Face(flat));
    const VECTORF n2 = mesh.FaceNormal(mesh.Face(proper));
    EXPECT_FALSE(n1.IsZero());
    EXPECT_FLOAT_EQ(n1.z, n2.z);
    EXPECT_EQ(mesh.FindEdge(0, 1), nullptr);
    EXPECT_NE(mesh.FindEdge(2, 3), nullptr);
    EXPECT_FALSE(mesh.VertexHasFlatFace(2));
}

TEST(PolyMeshRepair, SharpCornerCollapsesItsOppositeEdge) {
    CPolyMesh mesh;
    AddTestVertex(mesh, 0, 0, 0);
    AddTestVertex(mesh, 10, 0, 0);
    AddTestVertex(mesh, 10, 0.00001f, 0); // a sliver with a 0-degree corner at 0
    const int f = AddTestFace(mesh, {0, 1, 2});
    ASSERT_TRUE(mesh.FaceNormal(mesh.Face(f)).IsZero());
    mesh.RepairFlatTriangle(f, 30.0f, 150.0f);
    // Corners 1 and 2 lie at one place; the edge 1-2 collapses onto 2.
    EXPECT_TRUE(mesh.Face(f).IsDeleted());
    EXPECT_EQ(LiveFacesOf(mesh, 1), 0);
}

} // namespace

namespace {

// A grid of triangles whose vertices are snapped to a coarse lattice, so that
// many corners coincide and many triangles are flat.
void BuildSnappedGrid(CPolyMesh& mesh, unsigned nSeed, int nSide) {
    unsigned state = nSeed;
    auto next = [&state] {
        state = state * 1103515245u + 12345u;
        return (state >> 16) % 3;
    };
    for (int j = 0; j <= nSide; ++j) {
        for (int i = 0; i <= nSide; ++i) {
            const float x = static_cast<float>(i + static_cast<int>(next()) - 1);
            const float y = static_cast<float>(j + static_cast<int>(next()) - 1);
            AddTestVertex(mesh, x, y, static_cast<float>(next()));
        }
    }
    const int nRow = nSide + 1;
    for (int j = 0; j < nSide; ++j) {
        for (int i = 0; i < nSide; ++i) {
            const int v = j * nRow + i;
            AddTestFace(mesh, {v, v + 1, v + nRow + 1});
            AddTestFace(mesh, {v, v + nRow + 1, v + nRow});
        }
    }
}

TEST(PolyMeshRepair, RepairAllKeepsLinksConsistentOnDegenerateMeshes) {
    for (unsigned nSeed = 1; nSeed <= 40; ++nSeed) {
        CPolyMesh mesh;
        BuildSnappedGrid(mesh, nSeed, 8);
        mesh.RepairAll();
        ExpectConsistentLinks(mesh);
        for (int v = 0; v < mesh.TotalVertexCount(); ++v)
            EXPECT_FALSE(mesh.VertexHasFlatFace(v)) << "seed " << nSeed << " vertex " << v;
        mesh.Compact();
        ExpectConsistentLinks(mesh);
        for (int f = 0; f < mesh.m_nFaces; ++f)
            EXPECT_EQ(mesh.Face(f).VertexCount(), 3);
    }
}

} // namespace
