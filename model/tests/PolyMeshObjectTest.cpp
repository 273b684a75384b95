// The polygon-mesh object: identity, bounds, its archive form and the project
// file's mesh section body with the refusal of malformed bodies.
#include "ArchiveBytes.h"
#include "TestMesh.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A section body: scale, vertices and triangles as given.
std::vector<BYTE> SectionBody(const std::vector<VECTORD>& vertices,
                              const std::vector<std::vector<int32_t>>& triangles, int32_t nVertices,
                              int32_t nTriangles, double scale = 25.4) {
    // Counts are written apart from the lists they announce, so a body can claim more or fewer
    // vertices or triangles than it holds. Three vertices and one triangle make 24 + 4 + 72 + 4 +
    // 12 = 116 bytes.
    return Store([&](CArchive& ar) {
        ar << scale << scale << scale;
        ar << nVertices;
        for (const VECTORD& v : vertices) {
            ar << v.x << v.y << v.z;
        }
        ar << nTriangles;
        for (const auto& t : triangles) {
            for (int32_t c : t) {
                ar << c;
            }
        }
    });
}

// A mesh keeps its points in its vertex list, not in a grid. Scan data is refused, the grid and
// area rectangle stay empty, and selecting one listed vertex is enough for a selection.
TEST(PolyMesh, IsKindTwoAndTakesNoScanData) {
    CTestMesh mesh;
    mesh.MakeQuads(1);
    EXPECT_EQ(mesh.GetKind(), OBJECT_KIND_POLYMESH);
    EXPECT_STREQ(mesh.GetTypeName(), "POLYMESH");
    const tagSCAN_POINT points[2] = {{1, 2, 3, 1}, {4, 5, 6, 1}};
    EXPECT_FALSE(mesh.AddScanData(points, sizeof(points), FALSE, nullptr));
    EXPECT_EQ(mesh.CollectVertices(nullptr, FALSE, FALSE), 0) << "the grid stays empty";
    EXPECT_EQ(mesh.GetAreaRect(), CLRect());
    EXPECT_FALSE(mesh.HasSelection());
    mesh.m_vertices[2].SetFlag(VERTEX_SELECTED, TRUE);
    EXPECT_TRUE(mesh.HasSelection());
}

TEST(PolyMesh, BoundsOverValidVertexList) {
    CTestMesh mesh;
    // With vertex 2 invalid, the bounds span vertices 0 and 1 only: min is (min(5,-1), min(5,2),
    // min(5,9)) = (-1, 2, 5) and max is (5, 5, 9).
    mesh.Make({{5, 5, 5}, {-1, 2, 9}, {3, -4, 0}}, {{0, 1, 2}});
    mesh.m_vertices[2].SetFlag(VERTEX_VALID, FALSE);
    VECTORF min, max;
    ASSERT_TRUE(mesh.GetBounds(&min, &max, TRUE));
    EXPECT_EQ(min, VECTORF(-1, 2, 5));
    EXPECT_EQ(max, VECTORF(5, 5, 9));

    mesh.m_vertices[0].SetFlag(VERTEX_VALID, FALSE);
    mesh.m_vertices[1].SetFlag(VERTEX_VALID, FALSE);
    min = max = VECTORF(7, 7, 7);
    // With no valid vertex, the call that starts fresh fails and leaves both points alone. The
    // extending call (third argument FALSE) still reports success.
    EXPECT_FALSE(mesh.GetBounds(&min, &max, TRUE));
    EXPECT_EQ(min, VECTORF(7, 7, 7)) << "untouched without a valid vertex";
    EXPECT_TRUE(mesh.GetBounds(&min, &max, FALSE)) << "extending nothing still succeeds";

    // Display bounds take only the vertices that are shown.
    mesh.m_vertices[0].SetFlag(VERTEX_VALID, TRUE);
    // Vertex 0 is valid again, yet the view bounds find nothing to take.
    EXPECT_FALSE(mesh.GetViewBounds(&min, &max, TRUE));
}

TEST(PolyMesh, ViewAndFacetLinksAreClearedWhereTheyLive) {
    CTestMesh mesh;
    mesh.MakeQuads(1);
    auto* row = new CVertexArray;
    row->SetSize(2);
    mesh.m_grid.Add(row);
    // The pointer is only compared with null afterwards; it is never read through.
    auto* shown = reinterpret_cast<CGLViewVertex*>(&mesh);
    (*row)[1].m_pViewVertex = shown;
    (*row)[1].AddFacet(0);
    mesh.m_vertices[3].m_pViewVertex = shown;

    // ClearFacetLinks reaches only the grid rows, while ClearVertexViews reaches both the grid and
    // the vertex list.
    mesh.ClearFacetLinks();
    EXPECT_EQ((*row)[1].m_arFacets.GetSize(), 0);
    EXPECT_EQ(mesh.m_vertices[3].m_arFacets.GetSize(), 1) << "the vertex list keeps its links";
    mesh.ClearVertexViews();
    EXPECT_EQ((*row)[1].m_pViewVertex, nullptr);
    EXPECT_EQ(mesh.m_vertices[3].m_pViewVertex, nullptr);
}

TEST(PolyMesh, SectionWritesQuadAsTwoCountedTriangles) {
    CTestMesh mesh;
    mesh.Make({{0, 0, 0}, {1, 0, 0}, {1, 1, 0.5f}, {0, 1, 0}, {2, 0, 0}},
              {{0, 1, 2, 3}, {1, 4, 2}});
    const auto bytes = Store([&](CArchive& ar) { mesh.WritePolyMeshSection(ar); });
    // The size is 24 bytes of scale, a 4-byte vertex count, 5 × 24 bytes of coordinates, a 4-byte
    // facet count and 3 × 12 bytes of corners: 188 in all, so the quad goes out as two triangles.
    ASSERT_EQ(bytes.size(), 24u + 4 + 5 * 24 + 4 + 3 * 12);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(DoubleAt(bytes, 8 * i), 25.4);
    }
    EXPECT_EQ(IntAt(bytes, 24), 5);
    // Vertex 2 starts at 28 + 2 × 24 = 76, and its z is 16 bytes further on at 92, holding 0.5.
    EXPECT_EQ(DoubleAt(bytes, 28 + 2 * 24 + 16), 0.5);
    const size_t facets = 28 + 5 * 24;
    EXPECT_EQ(IntAt(bytes, facets), 3);
    // The quad 0,1,2,3 is split into 0,1,2 and 0,2,3 around its first corner; the triangle 1,4,2
    // keeps its order.
    const int32_t expected[9] = {0, 1, 2, 0, 2, 3, 1, 4, 2};
    for (size_t i = 0; i < 9; ++i) {
        EXPECT_EQ(IntAt(bytes, facets + 4 + 4 * i), expected[i]) << i;
    }

    CTestMesh copy;
    // LoadBytes gives -1 when the read succeeds and an archive exception cause, such as badIndex
    // below, when it is refused.
    ASSERT_EQ(LoadBytes(bytes, [&](CArchive& ar) { copy.ReadPolyMeshSection(ar); }), -1);
    ASSERT_EQ(copy.m_vertices.GetSize(), 5);
    ASSERT_EQ(copy.m_facets.GetSize(), 3);
    for (int i = 0; i < 5; ++i) {
        const CVertex& v = copy.m_vertices[i];
        EXPECT_EQ(v.m_nNumber, i);
        EXPECT_EQ(v.m_vWorld, mesh.m_vertices[i].m_vWorld);
        // Reading sets exactly VERTEX_VALID on each vertex and numbers vertices and facets by
        // their position.
        EXPECT_EQ(v.m_dwFlags, VERTEX_VALID);
    }
    for (int f = 0; f < 3; ++f) {
        EXPECT_EQ(copy.m_facets[f].m_nNumber, f);
        EXPECT_EQ(copy.m_facets[f].m_nCount, 3);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(copy.Corner(f, k), expected[3 * f + k]);
        }
    }
    // Vertex 2 is a corner of all three triangles; the ridges follow the outline.
    EXPECT_EQ(copy.m_vertices[2].m_arFacets.GetSize(), 3);
    // Five ridges: the quad's 0-1, 2-3 and 3-0 and the triangle's 1-4 and 4-2. The shared edge 1-2
    // and the split diagonal 0-2 give none.
    EXPECT_EQ(copy.m_ridges.GetSize(), 5);
}

TEST(PolyMesh, SectionReadSnapsNearZeroAndIgnoresScale) {
    const auto bytes =
        SectionBody({{0.000001, 5, -0.00001}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}}, 3, 1, -7.0);
    CTestMesh mesh;
    // Nine vertices before the read and three after show that the read replaces the list rather
    // than appending to it.
    mesh.m_vertices.SetSize(9);
    ASSERT_EQ(LoadBytes(bytes, [&](CArchive& ar) { mesh.ReadPolyMeshSection(ar); }), -1);
    ASSERT_EQ(mesh.m_vertices.GetSize(), 3);
    const VECTORF& p = mesh.m_vertices[0].m_vWorld;
    EXPECT_EQ(p.x, 0.0f);
    EXPECT_EQ(p.y, 5.0f);
    EXPECT_EQ(p.z, 0.0f);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(mesh.m_vertices[i].m_nNumber, i);
        EXPECT_EQ(mesh.m_vertices[i].m_ptRaw.x, 0);
        EXPECT_EQ(mesh.m_vertices[i].m_ptRaw.z, 0);
    }
}

TEST(PolyMesh, EmptySectionGivesEmptyMesh) {
    CTestMesh mesh;
    mesh.MakeQuads(2);
    mesh.BuildRidges();
    // Even a scale of 1e300 is ignored. Zero counts empty the vertices and facets, and the ridges
    // built before go too.
    ASSERT_EQ(LoadBytes(SectionBody({}, {}, 0, 0, 1e300),
                        [&](CArchive& ar) { mesh.ReadPolyMeshSection(ar); }),
              -1);
    EXPECT_EQ(mesh.m_vertices.GetSize(), 0);
    EXPECT_EQ(mesh.m_facets.GetSize(), 0);
    EXPECT_EQ(mesh.m_ridges.GetSize(), 0);
}

TEST(PolyMesh, MalformedSectionIsRefusedAndChangesNothing) {
    const std::vector<VECTORD> three = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    struct Case {
        const char* what;
        std::vector<BYTE> body;
    };
    const Case cases[] = {
        {"negative vertex count", SectionBody({}, {}, -1, 0)},
        {"negative facet count", SectionBody(three, {}, 3, -2)},
        {"corner past the vertices", SectionBody(three, {{0, 1, 3}}, 3, 1)},
        {"negative corner", SectionBody(three, {{-1, 1, 2}}, 3, 1)},
        {"corner in a mesh without vertices", SectionBody({}, {{0, 0, 0}}, 0, 1)},
        {"more vertices counted than stored", SectionBody(three, {}, 1000000, 0)},
        {"more facets counted than stored", SectionBody(three, {{0, 1, 2}}, 3, 2)},
    };
    // Each case starts from MakeQuads(1) with ridges (4 vertices, 1 facet, 4 ridges) and must find
    // it unchanged after the refusal. A bad corner, a negative count or a body that ends early
    // must not leave a half-read mesh.
    for (const Case& c : cases) {
        CTestMesh mesh;
        mesh.MakeQuads(1);
        mesh.BuildRidges();
        const int cause = LoadBytes(c.body, [&](CArchive& ar) { mesh.ReadPolyMeshSection(ar); });
        EXPECT_NE(cause, -1) << c.what;
        EXPECT_EQ(mesh.m_vertices.GetSize(), 4) << c.what;
        EXPECT_EQ(mesh.m_facets.GetSize(), 1) << c.what;
        EXPECT_EQ(mesh.m_ridges.GetSize(), 4) << c.what;
    }
}

TEST(PolyMesh, ArchiveRoundTripKeepsMeshAndRidgesWithoutDisplay) {
    CTestMesh mesh;
    mesh.MakeQuads(2);
    mesh.m_vertices[4].m_ptRaw = tagPOINT3D{7, 8, 9};
    mesh.m_vertices[4].SetFlag(VERTEX_SELECTED, TRUE);
    mesh.SetName("Mesh");
    mesh.BuildRidges();
    const auto bytes = Store([&](CArchive& ar) { mesh.Serialize(ar); });

    CTestMesh copy;
    int dummy = 0;
    // Both buffer pointers are made non-null only so the checks after loading can see that
    // Serialize clears them.
    copy.m_pBuffer = reinterpret_cast<IGLViewVertexBuffer*>(&dummy);
    copy.m_pRidgeBuffer = reinterpret_cast<IGLViewVertexBuffer*>(&dummy);
    copy.MakeQuads(1);
    ASSERT_EQ(LoadBytes(bytes, [&](CArchive& ar) { copy.Serialize(ar); }), -1);
    EXPECT_EQ(copy.m_pBuffer, nullptr);
    EXPECT_EQ(copy.m_pRidgeBuffer, nullptr);
    EXPECT_STREQ(copy.GetName(), "Mesh");
    ASSERT_EQ(copy.m_vertices.GetSize(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(copy.m_vertices[i].m_vWorld, mesh.m_vertices[i].m_vWorld);
        EXPECT_EQ(copy.m_vertices[i].m_dwFlags, mesh.m_vertices[i].m_dwFlags);
        EXPECT_EQ(copy.m_vertices[i].m_arFacets.GetSize(), mesh.m_vertices[i].m_arFacets.GetSize());
    }
    // The raw point survives the round trip, not only the world position.
    EXPECT_EQ(copy.m_vertices[4].m_ptRaw.z, 9);
    ASSERT_EQ(copy.m_facets.GetSize(), 2);
    for (int f = 0; f < 2; ++f) {
        ASSERT_EQ(copy.m_facets[f].m_nCount, 4);
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(copy.Corner(f, k), mesh.Corner(f, k));
        }
    }
    ASSERT_EQ(copy.m_ridges.GetSize(), mesh.m_ridges.GetSize());
    for (INT_PTR r = 0; r < mesh.m_ridges.GetSize(); ++r) {
        EXPECT_EQ(copy.RidgeEnds(r), mesh.RidgeEnds(r));
    }
}

TEST(PolyMesh, ArchiveWithBadCornerIsRefused) {
    CTestMesh mesh;
    mesh.MakeQuads(1);
    auto bytes = Store([&](CArchive& ar) { mesh.Serialize(ar); });
    // The last corner number is the final int32 of the archive.
    PutInt(bytes, bytes.size() - 4, 4);
    // The object loaded into had facets on vertices that loading replaces;
    // destroying it after the refusal must not touch the old vertices.
    CTestMesh copy;
    copy.MakeQuads(2);
    EXPECT_EQ(LoadBytes(bytes, [&](CArchive& ar) { copy.Serialize(ar); }),
              CArchiveException::badIndex);
}

} // namespace
