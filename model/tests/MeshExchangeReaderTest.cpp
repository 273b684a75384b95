// Reading the mesh exchange file the meshing library writes back.
#include "model/objects/PolyMeshObject.h"
#include "model/tests/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// One face of the exchange file: its corner indices into the vertex list, written after a count of
// them.
struct ExchangeFace {
    std::vector<int32_t> corners;
};

// Layout the reader is tested against: an int32 vertex count, each vertex's x, y and z, an int32
// face count, then for each face an int32 corner count followed by that many int32 indices.
std::vector<BYTE> MeshFile(const std::vector<VECTORD>& vertices,
                           const std::vector<ExchangeFace>& faces) {
    return Store([&](CArchive& ar) {
        ar << static_cast<int32_t>(vertices.size());
        for (const VECTORD& v : vertices) {
            ar << v.x << v.y << v.z;
        }
        ar << static_cast<int32_t>(faces.size());
        for (const ExchangeFace& f : faces) {
            ar << static_cast<int32_t>(f.corners.size());
            for (int32_t c : f.corners) {
                ar << c;
            }
        }
    });
}

// Vertices 0 to 3 form a square and 4 is an apex above its top edge; the z of vertex 1 (1e-5) and
// of vertex 4 (-1e-5) are tiny values the reader is expected to store as exactly zero.
const std::vector<VECTORD> SQUARE_AND_APEX = {
    {0, 0, 0}, {10, 0, 1e-5}, {10, 10, 0}, {0, 10, 0}, {5, 20, -1e-5}};

TEST(MeshExchangeReader, QuadAndTriangleLinkedWithRidgesAndSnappedZeros) {
    C3DPolyMeshObject mesh;
    // A quad 0-1-2-3 and a triangle 3-2-4 that share the edge 3-2.
    const auto bytes = MeshFile(SQUARE_AND_APEX, {{{0, 1, 2, 3}}, {{3, 2, 4}}});
    // LoadBytes gives -1 when the read throws no archive exception, else that exception's cause,
    // as the malformed cases compare.
    ASSERT_EQ(LoadBytes(bytes, [&](CArchive& ar) { EXPECT_TRUE(mesh.ReadMeshExchangeFile(ar)); }),
              -1);

    ASSERT_EQ(mesh.m_vertices.GetSize(), 5);
    for (INT_PTR i = 0; i < 5; ++i) {
        const CVertex& v = mesh.m_vertices[i];
        // Vertex numbers follow their order in the file.
        EXPECT_EQ(v.m_nNumber, i);
        EXPECT_TRUE(v.IsValid());
        EXPECT_FALSE(v.IsSelected());
    }
    // Components that count as zero are stored as exactly zero.
    EXPECT_EQ(mesh.m_vertices[1].m_vWorld.z, 0.0f);
    EXPECT_EQ(mesh.m_vertices[4].m_vWorld.z, 0.0f);
    // Only components near zero are snapped; a y of 20 stays as read.
    EXPECT_EQ(mesh.m_vertices[4].m_vWorld.y, 20.0f);

    ASSERT_EQ(mesh.m_facets.GetSize(), 2);
    EXPECT_EQ(mesh.m_facets[0].m_nCount, 4);
    EXPECT_EQ(mesh.m_facets[1].m_nCount, 3);
    // Facets are numbered in file order as well.
    EXPECT_EQ(mesh.m_facets[1].m_nNumber, 1);
    // Facet corners point into m_vertices, so the triangle's third corner is the vertex object at
    // index 4 itself.
    EXPECT_EQ(mesh.m_facets[1].m_pVertex[2], &mesh.m_vertices[4]);
    // The shared edge 3-2 links both faces into its corners' facet lists.
    EXPECT_EQ(mesh.m_vertices[2].m_arFacets.GetSize(), 2);
    // The apex lies on the triangle alone.
    EXPECT_EQ(mesh.m_vertices[4].m_arFacets.GetSize(), 1);
    // Outline of square and apex: five boundary edges, the shared one is none.
    EXPECT_EQ(mesh.m_ridges.GetSize(), 5);
}

// One damaged file, its trace label and the archive exception cause its read must end with.
struct MalformedCase {
    const char* name;
    std::vector<BYTE> bytes;
    int cause;
};

TEST(MeshExchangeReader, MalformedFileIsRefusedAndTheMeshStaysAsItWas) {
    const std::vector<VECTORD> triangle = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // Two bytes cut from the end leave the last corner index incomplete, so the read runs out of
    // data.
    auto truncated = MeshFile(triangle, {{{0, 1, 2}}});
    truncated.resize(truncated.size() - 2);
    // Corner counts of two and five, an index equal to the vertex count and a negative index or
    // count are refused as bad indexes; a count of 0x7fffffff vertices runs past the four bytes
    // given and ends the read at end of file.
    const std::vector<MalformedCase> cases = {
        {"five corners", MeshFile(triangle, {{{0, 1, 2, 0, 1}}}), CArchiveException::badIndex},
        {"two corners", MeshFile(triangle, {{{0, 1}}}), CArchiveException::badIndex},
        {"index past the list", MeshFile(triangle, {{{0, 1, 3}}}), CArchiveException::badIndex},
        {"negative index", MeshFile(triangle, {{{0, -1, 2}}}), CArchiveException::badIndex},
        {"negative vertex count", Store([](CArchive& ar) { ar << int32_t{-1}; }),
         CArchiveException::badIndex},
        {"huge vertex count", Store([](CArchive& ar) { ar << int32_t{0x7fffffff}; }),
         CArchiveException::endOfFile},
        {"cut short", truncated, CArchiveException::endOfFile},
    };
    // Each case first loads the good square and apex so that the failed read can be checked to
    // leave that mesh unchanged.
    for (const MalformedCase& c : cases) {
        SCOPED_TRACE(c.name);
        C3DPolyMeshObject mesh;
        const auto good = MeshFile(SQUARE_AND_APEX, {{{0, 1, 2, 3}}, {{3, 2, 4}}});
        ASSERT_EQ(LoadBytes(good, [&](CArchive& ar) { mesh.ReadMeshExchangeFile(ar); }), -1);

        EXPECT_EQ(LoadBytes(c.bytes, [&](CArchive& ar) { mesh.ReadMeshExchangeFile(ar); }),
                  c.cause);
        // Sizes, the triangle's link to the apex and the five ridges are all still those of the
        // good mesh.
        ASSERT_EQ(mesh.m_vertices.GetSize(), 5);
        ASSERT_EQ(mesh.m_facets.GetSize(), 2);
        EXPECT_EQ(mesh.m_facets[1].m_pVertex[2], &mesh.m_vertices[4]);
        EXPECT_EQ(mesh.m_ridges.GetSize(), 5);
    }
}

} // namespace
