/*
 * Checks the Trx3D writers against the file layout: a header whose vertex and facet counts sit at
 * bytes 132 and 136, then 12-byte vertex records of three 32-bit integers, then 16-byte facet
 * records of four vertex numbers. ReadTrx3D splits written bytes back into those blocks. The
 * fixture sends each export through ExportObjectsToFile with the lending container, and for the
 * mesh writer it first points the container at the test mesh. Most tests also check which message
 * boxes were requested.
 */
#include "document/export/ExportTrx3D.h"
#include "document/export/ExportToFile.h"
#include "document/tests/ExportBytes.h"
#include "document/tests/ExportTestSupport.h"
#include "model/tests/SurfaceFixtures.h"
#include "model/tests/TestMesh.h"
#include "platform/core/ScriptedMessageBox.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using namespace exporttest;

namespace {

// The blocks of a written file, read by the layout of the format.
struct Trx3DFile {
    // Counts as read from the header; the vectors below receive exactly this many records.
    int32_t vertexCount = 0;
    int32_t facetCount = 0;
    std::vector<std::vector<int32_t>> vertices;
    std::vector<std::vector<int32_t>> facets;
};

// The vertex block starts at 140, right after the two counts, and the facet block starts where the
// vertices end; e.g. one quad puts its facet record at 140 + 4·12 = 188.
Trx3DFile ReadTrx3D(const std::string& bytes) {
    Trx3DFile file;
    file.vertexCount = I32At(bytes, 132);
    file.facetCount = I32At(bytes, 136);
    size_t at = 140;
    for (int i = 0; i < file.vertexCount; ++i, at += 12)
        file.vertices.push_back({I32At(bytes, at), I32At(bytes, at + 4), I32At(bytes, at + 8)});
    for (int i = 0; i < file.facetCount; ++i, at += 16)
        file.facets.push_back(
            {I32At(bytes, at), I32At(bytes, at + 4), I32At(bytes, at + 8), I32At(bytes, at + 12)});
    return file;
}

class Trx3DExport : public ::testing::Test {
protected:
    // Writer selects the export class; selectedOnly, progress and text pass through unchanged, and
    // whatever the container lends is what gets written.
    template <typename Writer>
    BOOL Export(const std::string& path, BOOL selectedOnly = FALSE, CProgress* pProgress = nullptr,
                tagPROGRESS_TEXT* pText = nullptr) {
        return ExportObjectsToFile<Writer>(path, &objects, selectedOnly, pProgress, pText);
    }
    BOOL ExportMesh(const std::string& path, BOOL selectedOnly = FALSE,
                    CProgress* pProgress = nullptr, tagPROGRESS_TEXT* pText = nullptr) {
        // The mesh writer takes its data from the container's mesh pointer, so the pointer is set
        // before each mesh export.
        objects.m_pPolyMesh = &mesh;
        return Export<CExportTrx3DPM>(path, selectedOnly, pProgress, pText);
    }

    OutputFolder folder;
    // Records each message box instead of showing it, so tests can assert on the calls and their
    // texts.
    ScriptedMessageBox boxes;
    CTestMesh mesh;
    exporttest::CLendingContainer objects;
};

TEST_F(Trx3DExport, MeshFileMatchesTheHandComputedGoldenFile) {
    // A quad and a triangle; the triangle repeats its third corner. Positions
    // are truncated toward zero in thousandths of a millimetre.
    mesh.Make({{0, 0, 0},
               {1.5f, 0, 0},
               {1.5f, 2, 0},
               {-1.2345678f, 0.0009f, 0.25f},
               {3, -0.0015f, -0.0079f}},
              {{0, 1, 2, 3}, {1, 4, 2}});
    ASSERT_EQ(ExportMesh(folder / "$TEMP$.Q3D"), 1);
    // Compared byte for byte, so any change to the layout or rounding needs a new golden file.
    EXPECT_EQ(ReadBytes(folder / "$TEMP$.Q3D"), ReadBytes(TestDataPath("trx3d-quad-triangle.q3d")));
    EXPECT_TRUE(boxes.Calls().empty());
}

TEST_F(Trx3DExport, OneQuadGivesFourVerticesOneFacetAnd204Bytes) {
    mesh.MakeQuads(1);
    ASSERT_EQ(ExportMesh(folder / "quad.q3d"), 1);
    const std::string bytes = ReadBytes(folder / "quad.q3d");
    // 140 header bytes, four 12-byte vertices and one 16-byte facet: 140 + 48 + 16 = 204.
    ASSERT_EQ(bytes.size(), 204u);
    const Trx3DFile file = ReadTrx3D(bytes);
    EXPECT_EQ(file.vertexCount, 4);
    EXPECT_EQ(file.facetCount, 1);
    EXPECT_EQ(file.facets[0], (std::vector<int32_t>{0, 1, 2, 3}));
}

TEST_F(Trx3DExport, CoordinatesTruncateTowardZeroAndStayInsideTheIntegerRange) {
    constexpr int32_t lowest = std::numeric_limits<int32_t>::min();
    constexpr int32_t highest = std::numeric_limits<int32_t>::max();
    const struct {
        float millimetres;
        int32_t expected;
    } cases[] = {{-1.2345678f, -1234}, {0.0009f, 0},    {-0.0009f, 0},       {2.5f, 2500},
                 {1e7f, highest},      {-1e7f, lowest}, {INFINITY, highest}, {std::nanf(""), 0}};
    for (const auto& c : cases)
        EXPECT_EQ(CExportTrx3DBase::ToFileUnits(c.millimetres), c.expected) << c.millimetres;
}

TEST_F(Trx3DExport, MeshVerticesKeepTheirNumbersAndFacetLists) {
    // A vertex without facets is not written, so later vertices move up in
    // the file while their own numbers stay.
    mesh.Make({{0, 0, 0}, {9, 9, 9}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 2, 3}, {0, 3, 4}});
    // Snapshot of every vertex's number and facet list, used to show that renumbering happens only
    // in the file and leaves the mesh as it was.
    std::vector<int32_t> numbersBefore;
    std::vector<std::vector<DWORD>> listsBefore;
    for (INT_PTR i = 0; i < mesh.m_vertices.GetSize(); ++i) {
        numbersBefore.push_back(mesh.m_vertices[i].m_nNumber);
        std::vector<DWORD> list;
        for (INT_PTR k = 0; k < mesh.m_vertices[i].m_arFacets.GetSize(); ++k)
            list.push_back(mesh.m_vertices[i].m_arFacets[k]);
        listsBefore.push_back(list);
    }
    ASSERT_EQ(ExportMesh(folder / "numbers.q3d"), 1);
    const Trx3DFile file = ReadTrx3D(ReadBytes(folder / "numbers.q3d"));
    EXPECT_EQ(file.vertexCount, 4);
    // Mesh vertices 0, 2, 3 and 4 land at file positions 0 to 3, so facet {0,3,4} reads {0,2,3},
    // and each triangle repeats its last corner.
    EXPECT_EQ(file.facets, (std::vector<std::vector<int32_t>>{{0, 1, 2, 2}, {0, 2, 3, 3}}));
    // File position 1 holds mesh vertex 2 at (1,0,0), which is 1000 in file units.
    EXPECT_EQ(file.vertices[1], (std::vector<int32_t>{1000, 0, 0}));
    for (INT_PTR i = 0; i < mesh.m_vertices.GetSize(); ++i) {
        EXPECT_EQ(mesh.m_vertices[i].m_nNumber, numbersBefore[i]);
        std::vector<DWORD> list;
        for (INT_PTR k = 0; k < mesh.m_vertices[i].m_arFacets.GetSize(); ++k)
            list.push_back(mesh.m_vertices[i].m_arFacets[k]);
        EXPECT_EQ(list, listsBefore[i]) << "vertex " << i;
    }
}

TEST_F(Trx3DExport, CornerMissingFromTheVertexListIsAddedSoEveryNumberNamesAVertex) {
    // Stale facet lists: the corner 2 no longer lists its facet.
    mesh.Make({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {{0, 1, 2}});
    mesh.m_vertices[2].RemoveFacet(-1);
    ASSERT_EQ(ExportMesh(folder / "stale.q3d"), 1);
    const std::string bytes = ReadBytes(folder / "stale.q3d");
    const Trx3DFile file = ReadTrx3D(bytes);
    ASSERT_EQ(file.vertexCount, 3);
    // All three vertices are written, giving 140 + 36 + 16 = 192 bytes, so the corner that lost
    // its facet entry is not dropped.
    EXPECT_EQ(bytes.size(), 140u + 12 * 3 + 16);
    EXPECT_EQ(file.vertices[2], (std::vector<int32_t>{1000, 1000, 0}));
    EXPECT_EQ(file.facets[0], (std::vector<int32_t>{0, 1, 2, 2}));
}

TEST_F(Trx3DExport, SelectionKeepsFacetsWithAllCornersSelected) {
    mesh.MakeQuads(2);
    // In the two-quad grid only the facet 1-4-5-2 has all four corners among these.
    for (int i : {1, 2, 4, 5})
        mesh.m_vertices[i].SetFlag(VERTEX_SELECTED, TRUE);
    ASSERT_EQ(ExportMesh(folder / "sel.q3d", TRUE), 1);
    const Trx3DFile file = ReadTrx3D(ReadBytes(folder / "sel.q3d"));
    // Every vertex of a facet is written; only the selected facet is.
    EXPECT_EQ(file.vertexCount, 6);
    ASSERT_EQ(file.facetCount, 1);
    EXPECT_EQ(file.facets[0], (std::vector<int32_t>{1, 4, 5, 2}));
}

TEST_F(Trx3DExport, SurfaceFileHoldsItsFacetsWithNumbersInsideTheVertexBlock) {
    // A 4 by 3 grid, so 12 vertices are expected.
    auto surface = GridSurface(0, 0, 4, 3, 10, 5);
    surface->CreatePolyMesh(FALSE, nullptr, nullptr);
    const INT_PTR facets = surface->m_facets.GetSize();
    ASSERT_GT(facets, 0);
    objects.Lend({surface.get()});

    ASSERT_EQ(Export<CExportTrx3D>(folder / "surface.q3d"), 1);
    const std::string bytes = ReadBytes(folder / "surface.q3d");
    const Trx3DFile file = ReadTrx3D(bytes);
    EXPECT_EQ(file.vertexCount, 12);
    EXPECT_EQ(file.facetCount, facets);
    EXPECT_EQ(bytes.size(), 140u + 12 * size_t(file.vertexCount) + 16 * size_t(file.facetCount));
    // Each facet's corners are written at the corners' world positions.
    for (int f = 0; f < file.facetCount; ++f) {
        const CFacet& facet = surface->m_facets[f];
        for (int k = 0; k < 4; ++k) {
            const int32_t number = file.facets[f][k];
            ASSERT_GE(number, 0);
            ASSERT_LT(number, file.vertexCount);
            // Triangles fill the fourth slot by repeating the last corner, so k is clamped to the
            // last real corner.
            const CVertex* corner = facet.m_pVertex[std::min(k, facet.GetCornerCount() - 1)];
            EXPECT_EQ(file.vertices[number],
                      (std::vector<int32_t>{CExportTrx3DBase::ToFileUnits(corner->m_vWorld.x),
                                            CExportTrx3DBase::ToFileUnits(corner->m_vWorld.y),
                                            CExportTrx3DBase::ToFileUnits(corner->m_vWorld.z)}))
                << "facet " << f << " corner " << k;
        }
    }
}

TEST_F(Trx3DExport, NothingToWriteShowsTheMessageAndLeavesNoFile) {
    // Only a line scan: no surface.
    CScanLine line;
    line.Reset();
    AddWorldRow(line, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    objects.Lend({&line});
    // 0 means the writer refused to write; NOTHING_TO_SAVE is expected, and no file may be
    // created.
    EXPECT_EQ(Export<CExportTrx3D>(folder / "lines.q3d"), 0);
    EXPECT_EQ(boxes.LastText(), CString(NOTHING_TO_SAVE));
    EXPECT_FALSE(std::filesystem::exists(folder / "lines.q3d"));

    // A mesh of vertices without facets.
    boxes.Clear();
    mesh.Make({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {});
    EXPECT_EQ(ExportMesh(folder / "empty.q3d"), 0);
    EXPECT_EQ(boxes.Calls().size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(folder / "empty.q3d"));
}

TEST_F(Trx3DExport, CancelledExportReportsFailureAndLeavesNoFile) {
    mesh.MakeQuads(2);
    // Cancelled among the vertices, then among the facets.
    for (int cancelAt : {2, 7}) {
        const std::string path = folder / ("cancel" + std::to_string(cancelAt) + ".q3d");
        tagPROGRESS_TEXT text = CancelableText();
        // The display cancels at the given step. Cancelling must return 0 without any box and must
        // not leave a partial file.
        CProgress progress(new CancellingDisplay(cancelAt), [] { return DWORD{0}; });
        EXPECT_EQ(ExportMesh(path, FALSE, &progress, &text), 0);
        EXPECT_FALSE(std::filesystem::exists(path)) << path;
    }
    EXPECT_TRUE(boxes.Calls().empty());
}

} // namespace
