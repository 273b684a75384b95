#include "meshlib/polymesh/PolyMesh.h"
#include "meshlib/polymesh/MeshEdgePool.h"
#include "meshlib/tests/PolyMeshTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

TEST(PolyMeshLinks, TriangleAndQuadSharingAnEdgeMakeSixEdges) {
    CPolyMesh mesh;
    for (int i = 0; i < 5; ++i)
        AddTestVertex(mesh, static_cast<float>(i % 3), static_cast<float>(i / 3), 0.0f);
    const int tri = AddTestFace(mesh, {0, 1, 3});
    const int quad = AddTestFace(mesh, {1, 2, 4, 3});

    ASSERT_EQ(mesh.m_aEdges.size(), 6u);
    const CMeshEdge* pShared = mesh.FindEdge(3, 1);
    ASSERT_NE(pShared, nullptr);
    EXPECT_EQ(pShared->nEnd0, 1); // ends in the order of the first face
    EXPECT_EQ(pShared->nEnd1, 3);
    EXPECT_EQ(pShared->aFaces, (std::vector<int>{tri, quad}));
    EXPECT_EQ(mesh.FindEdge(1, 1), nullptr);
    EXPECT_EQ(mesh.FindEdge(0, 4), nullptr);
    EXPECT_TRUE(mesh.VertexHasBoundaryEdge(0));
    EXPECT_FALSE(mesh.VertexHasNonManifoldEdge(1));
    ExpectConsistentLinks(mesh);
}

TEST(PolyMeshLinks, UnlinkDropsEdgesWithoutFacesFromTheirEnds) {
    CPolyMesh mesh;
    for (int i = 0; i < 4; ++i)
        AddTestVertex(mesh, static_cast<float>(i & 1), static_cast<float>(i >> 1), 0.0f);
    const int f0 = AddTestFace(mesh, {0, 1, 2});
    AddTestFace(mesh, {2, 1, 3});
    mesh.UnlinkFace(mesh.Face(f0));

    EXPECT_TRUE(mesh.Face(f0).aEdges.empty());
    EXPECT_EQ(mesh.Face(f0).nId, f0); // number and vertices stay
    EXPECT_EQ(mesh.Face(f0).aVertices, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(mesh.Vertex(0).aFaces.empty());
    EXPECT_TRUE(mesh.Vertex(0).aEdges.empty());
    EXPECT_EQ(mesh.FindEdge(1, 2)->aFaces, (std::vector<int>{1}));
    EXPECT_EQ(mesh.m_aEdges.size(), 5u); // edges wait for compaction
    // The two edges left without faces have no ends any more.
    int nWithoutEnds = 0;
    for (const CMeshEdge* pEdge : mesh.m_aEdges) {
        EXPECT_EQ(pEdge->aFaces.empty(), pEdge->nEnd0 == -1);
        EXPECT_EQ(pEdge->aFaces.empty(), pEdge->nEnd1 == -1);
        nWithoutEnds += pEdge->nEnd0 == -1 ? 1 : 0;
    }
    EXPECT_EQ(nWithoutEnds, 2);
    ExpectConsistentLinks(mesh);
}

// A fan of ten triangles around vertex 0 (more faces and edges than its
// lists hold inline), rim vertices 1 .. 10.
int AddTestFan(CPolyMesh& mesh) {
    const int nCentre = AddTestVertex(mesh, 0.0f, 0.0f, 0.0f);
    for (int i = 0; i < 10; ++i)
        AddTestVertex(mesh, static_cast<float>(i % 4), static_cast<float>(i / 4) + 1.0f, 0.0f);
    for (int i = 0; i < 10; ++i)
        AddTestFace(mesh, {nCentre, 1 + i, 1 + (i + 1) % 10});
    return nCentre;
}

// The far ends of a vertex's edges, in list order.
std::vector<int> EdgeFarEnds(const CPolyMesh& mesh, int v) {
    std::vector<int> aEnds;
    for (const CMeshEdge* pEdge : mesh.Vertex(v).aEdges)
        aEnds.push_back(pEdge->OtherEnd(v));
    return aEnds;
}

TEST(PolyMeshLinks, UnlinkKeepsTheOrderOfTheRemainingLinks) {
    CPolyMesh mesh;
    const int c = AddTestFan(mesh);
    ASSERT_EQ(EdgeFarEnds(mesh, c), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    // Each unlink takes the face out of its corners' lists and drops the
    // edges it leaves without faces; the rest keep their order. Face 3
    // (0, 4, 5) shares both its edges at the centre; the edge to 1 goes with
    // the second of faces 0 and 9, the edge to 10 with the second of 9 and 8.
    mesh.UnlinkFace(mesh.Face(3));
    EXPECT_EQ(mesh.Vertex(c).aFaces, (std::vector<int>{0, 1, 2, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(mesh.Vertex(4).aFaces, (std::vector<int>{2}));
    mesh.UnlinkFace(mesh.Face(0));
    mesh.UnlinkFace(mesh.Face(9));
    EXPECT_EQ(mesh.Vertex(c).aFaces, (std::vector<int>{1, 2, 4, 5, 6, 7, 8}));
    EXPECT_EQ(EdgeFarEnds(mesh, c), (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10}));
    mesh.UnlinkFace(mesh.Face(8));
    EXPECT_EQ(EdgeFarEnds(mesh, c), (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(mesh.FindEdge(c, 5)->aFaces, (std::vector<int>{4}));
    ExpectConsistentLinks(mesh);
}

// Every vertex's face list and edge far ends, and the ends of the edge list.
std::vector<std::vector<int>> LinkLists(const CPolyMesh& mesh) {
    std::vector<std::vector<int>> aLists;
    for (int v = 0; v < mesh.RegularVertexCount(); ++v) {
        const CVertexFaceList& aFaces = mesh.Vertex(v).aFaces;
        aLists.emplace_back(aFaces.begin(), aFaces.end());
        aLists.push_back(EdgeFarEnds(mesh, v));
    }
    for (const CMeshEdge* pEdge : mesh.m_aEdges)
        aLists.push_back({pEdge->nEnd0, pEdge->nEnd1});
    return aLists;
}

TEST(PolyMeshLinks, LinkingThroughASinkMakesTheSameLinksAsLinkingDirectly) {
    // The fan's faces turned about the rim: each face is unlinked, given new
    // corners and linked again, directly on one mesh and through two sinks
    // (five faces each) on the other, whose edges are handed over in turn.
    CPolyMesh direct;
    CPolyMesh sunk;
    AddTestFan(direct);
    AddTestFan(sunk);
    CPolyMesh::tagEDGE_SINK aSinks[2];
    for (int f = 0; f < 10; ++f) {
        direct.UnlinkFace(direct.Face(f));
        sunk.UnlinkFace(sunk.Face(f), aSinks[f / 5]);
    }
    for (int f = 0; f < 10; ++f) {
        const CFaceVertexList aTurned = {1 + f, 1 + (f + 1) % 10, 1 + (f + 5) % 10};
        direct.Face(f).aVertices = aTurned;
        sunk.Face(f).aVertices = aTurned;
        direct.LinkFace(direct.Face(f));
        sunk.LinkFace(sunk.Face(f), aSinks[f / 5]);
    }
    const unsigned nChangesBefore = sunk.ChangeCount();
    for (CPolyMesh::tagEDGE_SINK& sink : aSinks) {
        EXPECT_FALSE(sink.aMade.empty());
        sunk.AdoptEdges(sink);
        EXPECT_TRUE(sink.aMade.empty());
    }
    EXPECT_EQ(sunk.ChangeCount(), nChangesBefore + 10);
    EXPECT_EQ(sunk.ChangeCount(), direct.ChangeCount());
    EXPECT_EQ(LinkLists(sunk), LinkLists(direct));
    ExpectConsistentLinks(sunk);
    // Compaction releases the edges without faces, those of the sinks too.
    sunk.Compact();
    direct.Compact();
    EXPECT_EQ(LinkLists(sunk), LinkLists(direct));
}

TEST(MeshEdgePool, AdoptedRecordsStayValidAndNewRecordsOverlapNone) {
    CMeshEdgePool pool;
    CMeshEdgePool other;
    std::vector<CMeshEdge*> aOwn;
    for (int i = 0; i < 3; ++i)
        aOwn.push_back(pool.New());
    // More records than the first block holds: the other pool has two blocks.
    std::vector<CMeshEdge*> aOther;
    for (int i = 0; i < 5000; ++i) {
        aOther.push_back(other.New());
        aOther.back()->nEnd0 = i;
    }
    other.Release(aOther[7]);
    pool.Adopt(other);
    for (int i = 0; i < 5000; ++i) {
        if (i != 7) {
            EXPECT_EQ(aOther[static_cast<std::size_t>(i)]->nEnd0, i);
        }
    }
    // The released record comes back first, then fresh ones that are none
    // of the records handed out before.
    EXPECT_EQ(pool.New(), aOther[7]);
    std::vector<CMeshEdge*> aBefore = aOwn;
    aBefore.insert(aBefore.end(), aOther.begin(), aOther.end());
    std::sort(aBefore.begin(), aBefore.end());
    for (int i = 0; i < 5000; ++i) {
        CMeshEdge* pEdge = pool.New();
        ASSERT_FALSE(std::binary_search(aBefore.begin(), aBefore.end(), pEdge)) << i;
        pEdge->nEnd0 = -2;
    }
    for (int i = 0; i < 5000; ++i) {
        if (i != 7) {
            EXPECT_EQ(aOther[static_cast<std::size_t>(i)]->nEnd0, i);
        }
    }
}

TEST(PolyMeshSplit, HexagonSplitsIntoTwoQuadsThenFourTriangles) {
    CPolyMesh mesh;
    for (int i = 0; i < 6; ++i)
        AddTestVertex(mesh, static_cast<float>(i), static_cast<float>(i * i), 0.0f);
    AddTestFace(mesh, {0, 1, 2, 3, 4, 5});
    mesh.TriangulateAll();

    ASSERT_EQ(mesh.m_nFaces, 4);
    EXPECT_EQ(FaceVertices(mesh, 0), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(FaceVertices(mesh, 1), (std::vector<int>{3, 4, 5}));
    EXPECT_EQ(FaceVertices(mesh, 2), (std::vector<int>{2, 3, 0}));
    EXPECT_EQ(FaceVertices(mesh, 3), (std::vector<int>{5, 0, 3}));
    EXPECT_EQ(mesh.m_nReservedFaces, 0);
    // Slots beyond the face count (made ahead for the pieces) are unused and
    // belong to the mesh.
    for (int f = mesh.m_nFaces; f < mesh.FaceSlotCount(); ++f) {
        EXPECT_TRUE(mesh.Face(f).IsDeleted()) << f;
        EXPECT_EQ(mesh.Face(f).pOwner, &mesh) << f;
    }
    ExpectConsistentLinks(mesh);
}

TEST(PolyMeshSplit, QuadSplitKeepsCubeAndPoints) {
    CPolyMesh mesh;
    for (int i = 0; i < 4; ++i)
        AddTestVertex(mesh, static_cast<float>(i & 1), static_cast<float>(i >> 1), 0.0f);
    tagMESH_POINT point;
    const int f = AddTestFace(mesh, {0, 1, 3, 2});
    mesh.Face(f).aPoints.push_back(&point);
    mesh.SplitPolygon(f);

    ASSERT_EQ(mesh.m_nFaces, 2);
    EXPECT_EQ(FaceVertices(mesh, 0), (std::vector<int>{0, 1, 3}));
    EXPECT_EQ(FaceVertices(mesh, 1), (std::vector<int>{3, 2, 0}));
    EXPECT_EQ(mesh.Face(1).aPoints, mesh.Face(0).aPoints);
    // The quad's old edges lost their faces on the unlink and wait for
    // compaction; five edges carry the two triangles.
    mesh.Compact();
    EXPECT_EQ(mesh.m_aEdges.size(), 5u);
    EXPECT_EQ(mesh.FindEdge(0, 3)->aFaces, (std::vector<int>{0, 1}));
}

TEST(PolyMeshReserve, SlotsGrowByChunksAndCommitOnRequest) {
    CPolyMesh mesh;
    const int nFirst = mesh.ReserveFaces(2);
    EXPECT_EQ(nFirst, 0);
    EXPECT_EQ(mesh.FaceSlotCount(), 4096);
    EXPECT_EQ(mesh.m_nFaces, 0);
    EXPECT_EQ(mesh.m_nReservedFaces, 2);
    mesh.CommitReservedFaces();
    EXPECT_EQ(mesh.m_nFaces, 2);
    EXPECT_EQ(mesh.ReserveFaces(1), 2); // fits: no growth
    EXPECT_EQ(mesh.FaceSlotCount(), 4096);
    // The slots made ahead are unused and belong to the mesh.
    EXPECT_TRUE(mesh.Face(4095).IsDeleted());
    EXPECT_EQ(mesh.Face(4095).pOwner, &mesh);
}

TEST(PolyMeshCompact, RenumbersFacesVerticesAndEdgesFromZero) {
    CPolyMesh mesh;
    for (int i = 0; i < 4; ++i)
        AddTestVertex(mesh, static_cast<float>(i & 1), static_cast<float>(i >> 1), 0.0f);
    const int f0 = AddTestFace(mesh, {0, 1, 2});
    AddTestFace(mesh, {2, 1, 3});
    mesh.DeleteFace(mesh.Face(f0));
    mesh.Compact();

    ASSERT_EQ(mesh.m_nFaces, 1);
    ASSERT_EQ(mesh.FaceSlotCount(), 1);
    ASSERT_EQ(mesh.RegularVertexCount(), 3);
    ASSERT_EQ(mesh.m_aEdges.size(), 3u);
    EXPECT_EQ(mesh.Face(0).nId, 0);
    EXPECT_EQ(FaceVertices(mesh, 0), (std::vector<int>{1, 0, 2}));
    for (int v = 0; v < 3; ++v) {
        EXPECT_EQ(mesh.Vertex(v).nIndex, v);
        EXPECT_EQ(mesh.Vertex(v).aFaces, (std::vector<int>{0}));
    }
    EXPECT_FLOAT_EQ(mesh.Vertex(2).x, 1.0f); // old vertex 3
    EXPECT_FLOAT_EQ(mesh.Vertex(2).y, 1.0f);
    for (const CMeshEdge* pEdge : mesh.m_aEdges)
        EXPECT_EQ(pEdge->aFaces, (std::vector<int>{0}));
    EXPECT_NE(mesh.FindEdge(0, 1), nullptr);
    ExpectConsistentLinks(mesh);
}

TEST(PolyMeshCompact, KeepsTheOrderOfEveryListOnAFan) {
    CPolyMesh mesh;
    const int c = AddTestFan(mesh);
    // Faces 0, 4 and 9 go: rim vertex 1 loses all its faces, and the edges
    // from the centre to 1 and along the rim from 1 and from 5 all theirs.
    for (int f : {4, 0, 9})
        mesh.DeleteFace(mesh.Face(f));
    // A stale link: an edge without faces still listed at both its ends.
    CMeshEdge* pStale = mesh.NewEdge();
    pStale->nEnd0 = 5;
    pStale->nEnd1 = 8;
    mesh.Vertex(5).aEdges.push_back(pStale);
    mesh.Vertex(8).aEdges.push_back(pStale);
    mesh.Compact();

    // Old faces 1 .. 3 and 5 .. 8 are now 0 .. 6; old vertices 0 and
    // 2 .. 10 are 0 .. 9.
    ASSERT_EQ(mesh.m_nFaces, 7);
    ASSERT_EQ(mesh.RegularVertexCount(), 10);
    EXPECT_EQ(mesh.Vertex(c).aFaces, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(EdgeFarEnds(mesh, c), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(EdgeFarEnds(mesh, 4), (std::vector<int>{3, 0}));
    EXPECT_EQ(EdgeFarEnds(mesh, 7), (std::vector<int>{6, 0, 8}));
    EXPECT_EQ(mesh.Vertex(4).aFaces, (std::vector<int>{2}));
    EXPECT_EQ(FaceVertices(mesh, 0), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(FaceVertices(mesh, 3), (std::vector<int>{0, 5, 6}));
    EXPECT_EQ(FaceVertices(mesh, 6), (std::vector<int>{0, 8, 9}));
    for (int v = 0; v < mesh.RegularVertexCount(); ++v)
        EXPECT_EQ(mesh.Vertex(v).nIndex, v);
    // The edges keep their order of making, renumbered.
    std::vector<std::vector<int>> aEdgeEnds;
    for (const CMeshEdge* pEdge : mesh.m_aEdges)
        aEdgeEnds.push_back({pEdge->nEnd0, pEdge->nEnd1});
    const std::vector<std::vector<int>> aExpected = {{1, 0}, {1, 2}, {2, 0}, {2, 3}, {3, 0}, {3, 4},
                                                     {4, 0}, {5, 0}, {5, 6}, {6, 0}, {6, 7}, {7, 0},
                                                     {7, 8}, {8, 0}, {8, 9}, {9, 0}};
    EXPECT_EQ(aEdgeEnds, aExpected);
    ExpectConsistentLinks(mesh);
}

TEST(PolyMeshMerge, AppendsShiftedRecordsAndLeavesTheSourceUnlinked) {
    CPolyMesh target;
    for (int i = 0; i < 3; ++i)
        AddTestVertex(target, static_cast<float>(i), 0.0f, 1.0f);
    AddTestFace(target, {0, 1, 2});
    CPolyMesh source;
    for (int i = 0; i < 4; ++i)
        AddTestVertex(source, static_cast<float>(i & 1), static_cast<float>(i >> 1), 0.0f);
    AddTestFace(source, {0, 1, 2});
    AddTestFace(source, {2, 1, 3});
    source.Vertex(3).nFlags = MESHVERTEX_NEAR_INSIDE;

    target.Merge(source);

    EXPECT_EQ(target.m_nFaces, 3);
    EXPECT_EQ(target.RegularVertexCount(), 7);
    EXPECT_EQ(target.Vertex(6).nIndex, 6);
    EXPECT_EQ(target.Vertex(6).nFlags, MESHVERTEX_NEAR_INSIDE);
    EXPECT_EQ(FaceVertices(target, 2), (std::vector<int>{5, 4, 6}));
    EXPECT_EQ(target.Face(2).nId, 2);
    EXPECT_EQ(target.Face(2).pOwner, &target);
    EXPECT_EQ(target.m_aEdges.size(), 8u);
    ExpectConsistentLinks(target);
    for (int f = 0; f < source.m_nFaces; ++f)
        EXPECT_FALSE(source.Face(f).IsLinked());
    for (int v = 0; v < source.RegularVertexCount(); ++v) {
        EXPECT_TRUE(source.Vertex(v).aFaces.empty());
        EXPECT_TRUE(source.Vertex(v).aEdges.empty());
    }
}

TEST(PolyMeshGeometry, NormalCentreAndFitError) {
    CPolyMesh mesh;
    AddTestVertex(mesh, 0, 0, 0);
    AddTestVertex(mesh, 2, 0, 0);
    AddTestVertex(mesh, 0, 2, 0);
    AddTestVertex(mesh, 2, 0, 0); // same place as vertex 1
    const int f = AddTestFace(mesh, {0, 1, 2});
    const int flat = AddTestFace(mesh, {0, 1, 3});

    const VECTORF n = mesh.FaceNormal(mesh.Face(f));
    EXPECT_FLOAT_EQ(n.x, 0.0f);
    EXPECT_FLOAT_EQ(n.y, 0.0f);
    EXPECT_FLOAT_EQ(n.z, 1.0f);
    const VECTORF c = mesh.FaceCentre(mesh.Face(f));
    EXPECT_FLOAT_EQ(c.x, 2.0f / 3.0f);
    EXPECT_FLOAT_EQ(c.y, 2.0f / 3.0f);

    tagMESH_POINT above, below;
    above.x = 0.5f;
    above.z = 0.5f;
    below.y = 1.0f;
    below.z = -2.0f;
    mesh.Face(f).aPoints = {&above, &below};
    EXPECT_FLOAT_EQ(mesh.FitError(mesh.Face(f)), 0.25f + 4.0f);

    // Two corners at one place: zero normal, no fit error.
    EXPECT_TRUE(mesh.FaceNormal(mesh.Face(flat)).IsZero());
    mesh.Face(flat).aPoints = {&above};
    EXPECT_EQ(mesh.FitError(mesh.Face(flat)), 0.0f);
    EXPECT_TRUE(mesh.VertexHasFlatFace(3));
    EXPECT_FALSE(mesh.VertexHasFlatFace(2));
}

TEST(PolyMeshGeometry, StraightCornerGivesZeroNormal) {
    const VECTORF straight[] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    EXPECT_TRUE(CPolyMesh::PolygonNormal(straight, 3).IsZero());
    const VECTORF quad[] = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
    const VECTORF n = CPolyMesh::PolygonNormal(quad, 4);
    EXPECT_FLOAT_EQ(n.z, -1.0f);
}

TEST(PolyMeshQueries, FaceVertexQueries) {
    CMeshFace face;
    face.aVertices = {4, 7, 9};
    EXPECT_TRUE(face.HasDirectedEdge(9, 4));
    EXPECT_FALSE(face.HasDirectedEdge(4, 9));
    int a = -1, b = -1;
    EXPECT_TRUE(face.OtherVertices(7, a, b));
    EXPECT_EQ(a, 4);
    EXPECT_EQ(b, 9);
    EXPECT_EQ(face.ThirdVertex(9, 4), 7);
    EXPECT_TRUE(face.ReplaceVertex(7, 1));
    EXPECT_FALSE(face.ReplaceVertex(7, 1));
    face.ShiftVertexNumbers(10);
    EXPECT_EQ(face.aVertices, (std::vector<int>{14, 11, 19}));

    CMeshEdge e1, e2;
    e1.nEnd0 = 0;
    e1.nEnd1 = 1;
    e2.nEnd0 = 1;
    e2.nEnd1 = 2;
    std::vector<CMeshEdge*> loop{&e1, &e2};
    CPolyMesh::ReverseLoop(loop);
    EXPECT_EQ(loop[0], &e2);
    EXPECT_EQ(e2.nEnd0, 2);
    EXPECT_EQ(e1.nEnd1, 0);
}

TEST(PolyMeshTranslate, MovesRegularAndTemporaryVertices) {
    CPolyMesh mesh;
    AddTestVertex(mesh, 1, 2, 3);
    mesh.m_aTempVertices.emplace_back();
    mesh.Translate({1, -1, 0.5f});
    EXPECT_FLOAT_EQ(mesh.Vertex(0).x, 2.0f);
    EXPECT_FLOAT_EQ(mesh.Vertex(0).y, 1.0f);
    EXPECT_FLOAT_EQ(mesh.Vertex(1).z, 0.5f);
}

} // namespace
