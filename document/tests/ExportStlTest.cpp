/*
 * Tests the STL writers on test meshes and grid surfaces, in both binary and text form. Binary
 * files are checked by byte offsets: an 80-byte header, a 32-bit little-endian triangle count at
 * offset 80, then 50-byte records, each with 12 floats followed by a 2-byte attribute. The
 * fixture's Export builds the writer and sets its binary flag. ExportMesh first points the
 * container's mesh at the fixture's mesh and uses CExportStlPM. The tests cover quad splitting,
 * header truncation, text layout, zero normals, selection, surface bottom filtering, hidden
 * surfaces, cancellation, an uncreatable path and a check by admesh.
 */
#include "document/export/ExportStl.h"
#include "document/export/ExportToFile.h"
#include "document/tests/ExportTestSupport.h"
#include "model/tests/SurfaceFixtures.h"
#include "model/tests/TestMesh.h"
#include "platform/core/ScriptedMessageBox.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

using namespace exporttest;

namespace {

std::uint32_t U32At(const std::string& bytes, size_t offset) {
    // Reads little-endian by shifting in bytes from offset+3 down to offset. The bytes 03 00 00 00
    // give 3.
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[offset + i]);
    return value;
}

float FloatAt(const std::string& bytes, size_t offset) {
    // Reinterprets the four bytes as a float, with no numeric conversion.
    return std::bit_cast<float>(U32At(bytes, offset));
}

// The 12 floats of binary triangle record i: normal, then three corners.
std::vector<float> RecordFloats(const std::string& bytes, int i) {
    std::vector<float> values;
    for (int k = 0; k < 12; ++k)
        values.push_back(FloatAt(bytes, 84 + 50 * size_t(i) + 4 * size_t(k)));
    return values;
}

// The unit cube as six outward quads.
void MakeCube(CTestMesh& mesh) {
    // Each face lists its corners so that the cross product points outward. For the bottom face
    // {0, 3, 2, 1}, (0,1,0) × (1,1,0) = (0,0,-1). The six quads become 12 triangles.
    mesh.Make(
        {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}},
        {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}});
}

class StlExport : public ::testing::Test {
protected:
    template <typename Writer>
    BOOL Export(const std::string& path, BOOL binary, BOOL selectedOnly = FALSE,
                CProgress* pProgress = nullptr, tagPROGRESS_TEXT* pText = nullptr) {
        return ExportToFile(path.c_str(), selectedOnly, [&](CArchive* pArchive, const char* title) {
            auto writer =
                std::make_unique<Writer>(nullptr, pArchive, title, &objects, pProgress, pText);
            writer->binary = binary;
            return writer;
        });
    }
    BOOL ExportMesh(const std::string& path, BOOL binary, BOOL selectedOnly = FALSE,
                    CProgress* pProgress = nullptr, tagPROGRESS_TEXT* pText = nullptr) {
        // The mesh is lent again on every call, so tests may change the container between exports.
        objects.m_pPolyMesh = &mesh;
        return Export<CExportStlPM>(path, binary, selectedOnly, pProgress, pText);
    }

    OutputFolder folder;
    ScriptedMessageBox boxes;
    CTestMesh mesh;
    CLendingContainer objects;
};

TEST_F(StlExport, BinaryFileHasHeaderCountAndQuadsSplitIntoTwoTriangles) {
    // A quad and a triangle give 3 records, so the file is 84 + 150 bytes.
    mesh.Make({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0}}, {{0, 1, 2, 3}, {1, 4, 2}});
    ASSERT_EQ(ExportMesh(folder / "part.stl", TRUE), 1);
    const std::string bytes = ReadBytes(folder / "part.stl");

    ASSERT_EQ(bytes.size(), 84u + 3 * 50);
    // The title takes the file name without its extension, here "part", and is padded with zeros
    // to 80 bytes.
    const std::string title = "solid created by Skavo3 (part)";
    EXPECT_EQ(bytes.substr(0, title.size()), title);
    EXPECT_EQ(bytes.substr(title.size(), 80 - title.size()), std::string(80 - title.size(), '\0'));
    EXPECT_EQ(U32At(bytes, 80), 3u);

    // (a, b, c), then (c, d, a) with the same normal, then the triangle.
    EXPECT_EQ(RecordFloats(bytes, 0), (std::vector<float>{0, 0, 1, 0, 0, 0, 1, 0, 0, 1, 1, 0}));
    // The quad a b c d is split into (a, b, c) and then (c, d, a). The second record's corners are
    // (1,1,0), (0,1,0) and (0,0,0), with the same normal (0,0,1).
    EXPECT_EQ(RecordFloats(bytes, 1), (std::vector<float>{0, 0, 1, 1, 1, 0, 0, 1, 0, 0, 0, 0}));
    EXPECT_EQ(RecordFloats(bytes, 2), (std::vector<float>{0, 0, 1, 1, 0, 0, 2, 0, 0, 1, 1, 0}));
    // Each record's last two bytes, the attribute, must be zero.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(bytes.substr(84 + 50 * i + 48, 2), std::string(2, '\0')) << "record " << i;
    EXPECT_TRUE(boxes.Calls().empty());
}

TEST_F(StlExport, BinaryHeaderCutsALongTitleToEightyBytes) {
    mesh.Make({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
    const std::string name(100, 'n');
    // "solid created by Skavo3 (" plus 100 characters passes 80 bytes. The header keeps only the
    // first 80, so no closing parenthesis is written.
    ASSERT_EQ(ExportMesh(folder / (name + ".stl"), TRUE), 1);
    const std::string bytes = ReadBytes(folder / (name + ".stl"));
    ASSERT_EQ(bytes.size(), 84u + 50);
    EXPECT_EQ(bytes.substr(0, 80), ("solid created by Skavo3 (" + name).substr(0, 80));
    EXPECT_EQ(U32At(bytes, 80), 1u);
}

TEST_F(StlExport, TextFileMatchesTheFormatAndEndsWithoutLineEnd) {
    mesh.Make({{0, 0, 0}, {1, 0, 0}, {0, 1.5f, 0}}, {{0, 1, 2}});
    // Only the last extension is dropped, so the solid is named "part.final". Numbers use %e,
    // lines end in CR LF, and nothing follows endsolid.
    ASSERT_EQ(ExportMesh(folder / "part.final.stl", FALSE), 1);
    EXPECT_EQ(ReadBytes(folder / "part.final.stl"),
              "solid part.final\r\n"
              "   facet normal 0.000000e+00 0.000000e+00 1.000000e+00\r\n"
              "      outer loop\r\n"
              "         vertex 0.000000e+00 0.000000e+00 0.000000e+00\r\n"
              "         vertex 1.000000e+00 0.000000e+00 0.000000e+00\r\n"
              "         vertex 0.000000e+00 1.500000e+00 0.000000e+00\r\n"
              "      endloop\r\n"
              "   endfacet\r\n"
              "endsolid");
}

TEST_F(StlExport, ZeroAreaFacetGetsAFiniteZeroNormal) {
    // The three points are collinear, so the cross product is zero. The normal is written as 0, 0,
    // 0 in both forms rather than a non-finite value.
    mesh.Make({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, {{0, 1, 2}});
    ASSERT_EQ(ExportMesh(folder / "flat.stl", TRUE), 1);
    const std::string bytes = ReadBytes(folder / "flat.stl");
    ASSERT_EQ(bytes.size(), 84u + 50);
    EXPECT_EQ(RecordFloats(bytes, 0), (std::vector<float>{0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));

    ASSERT_EQ(ExportMesh(folder / "flat-text.stl", FALSE), 1);
    EXPECT_NE(ReadBytes(folder / "flat-text.stl")
                  .find("facet normal 0.000000e+00 0.000000e+00 0.000000e+00\r\n"),
              std::string::npos);
}

TEST_F(StlExport, SelectionLimitsTheMeshToFacetsWithAllCornersSelected) {
    // Vertices 1, 2 and 3 are selected. Only the second triangle (1, 3, 2) has all its corners
    // selected, so its corners (1,0,0), (1,1,0), (0,1,0) and normal (0,0,1) form the one record.
    mesh.Make({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {{0, 1, 2}, {1, 3, 2}});
    for (int i : {1, 2, 3})
        mesh.m_vertices[i].SetFlag(VERTEX_SELECTED, TRUE);
    // While the container has no mesh, ExportHasSelection reports no selection even though
    // vertices are selected.
    ASSERT_TRUE(ExportHasSelection(objects, FALSE) == FALSE);
    objects.m_pPolyMesh = &mesh;
    ASSERT_TRUE(ExportHasSelection(objects, TRUE));
    ASSERT_EQ(ExportMesh(folder / "sel.stl", TRUE, TRUE), 1);
    const std::string bytes = ReadBytes(folder / "sel.stl");
    ASSERT_EQ(U32At(bytes, 80), 1u);
    EXPECT_EQ(RecordFloats(bytes, 0), (std::vector<float>{0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 0}));
}

TEST_F(StlExport, SurfaceFacetsAreWrittenWithoutThoseFlatOnTheAreaBottom) {
    auto surface = GridSurface(0, 0, 3, 3, 10, 5);
    // The expected count assumes each facet of n corners gives n - 2 triangles. A quad gives 2.
    surface->CreatePolyMesh(FALSE, nullptr, nullptr);
    const INT_PTR facets = surface->m_facets.GetSize();
    ASSERT_GT(facets, 0);
    objects.Lend({surface.get()});

    ASSERT_EQ(Export<CExportStl>(folder / "surface.stl", TRUE), 1);
    const std::string bytes = ReadBytes(folder / "surface.stl");
    int triangles = 0;
    for (INT_PTR i = 0; i < facets; ++i)
        triangles += surface->m_facets[i].GetCornerCount() - 2;
    EXPECT_EQ(U32At(bytes, 80), std::uint32_t(triangles));
    EXPECT_EQ(bytes.size(), 84u + 50 * size_t(triangles));

    // Lying on the area's bottom, every facet is left out: nothing to save.
    surface->GetAreaParam()->z1 = 5;
    EXPECT_EQ(Export<CExportStl>(folder / "bottom.stl", TRUE), 0);
    EXPECT_EQ(boxes.LastText(), CString(NOTHING_TO_SAVE));
    EXPECT_FALSE(std::filesystem::exists(folder / "bottom.stl"));
}

TEST_F(StlExport, HiddenSurfacesGiveNothingToSave) {
    auto surface = GridSurface(0, 0, 3, 3, 10, 5);
    surface->CreatePolyMesh(TRUE, nullptr, nullptr);
    // A hidden surface adds no facets, so exactly one message is shown.
    surface->m_bVisible = 0;
    objects.Lend({surface.get()});
    EXPECT_EQ(Export<CExportStl>(folder / "hidden.stl", FALSE), 0);
    EXPECT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.LastText(), CString(NOTHING_TO_SAVE));
    EXPECT_FALSE(std::filesystem::exists(folder / "hidden.stl"));
}

TEST_F(StlExport, CancelledExportReportsFailureAndLeavesNoFile) {
    MakeCube(mesh);
    for (BOOL binary : {TRUE, FALSE}) {
        const std::string path = folder / (binary ? "cancel.stl" : "cancel-text.stl");
        tagPROGRESS_TEXT text = CancelableText();
        // A new progress is made for each variant because the display counts its checks from zero.
        // It cancels at the third check, the export returns 0, no file is left and no message is
        // shown.
        CProgress progress(new CancellingDisplay(3), [] { return DWORD{0}; });
        EXPECT_EQ(ExportMesh(path, binary, FALSE, &progress, &text), 0);
        EXPECT_FALSE(std::filesystem::exists(path)) << path;
    }
    EXPECT_TRUE(boxes.Calls().empty());
}

TEST_F(StlExport, UncreatableFileIsReportedAndGivesFailure) {
    MakeCube(mesh);
    // The folder does not exist, so the file cannot be made. This shows one message and returns 0.
    EXPECT_EQ(ExportMesh(folder / "missing-folder/part.stl", TRUE), 0);
    EXPECT_EQ(boxes.Calls().size(), 1u);
}

TEST_F(StlExport, IndependentReaderAcceptsBothVariants) {
    // The test is skipped when admesh is missing. Otherwise both variants of the cube must show 12
    // facets with none disconnected or reversed.
    if (!ProgramExists("/usr/bin/admesh"))
        GTEST_SKIP() << "admesh is not installed (scripts/install-deps installs it): "
                        "STL files not checked by an independent reader";
    MakeCube(mesh);
    for (BOOL binary : {TRUE, FALSE}) {
        const std::string path = folder / (binary ? "cube.stl" : "cube-text.stl");
        ASSERT_EQ(ExportMesh(path, binary), 1);
        const ReaderRun run = RunReader("/usr/bin/admesh '" + path + "'", folder);
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_NE(run.output.find("Number of facets                 :    12"), std::string::npos)
            << run.output;
        // A closed cube: every edge has its neighbour and no facet is reversed.
        EXPECT_NE(run.output.find("Total disconnected facets        :     0"), std::string::npos)
            << run.output;
        EXPECT_NE(run.output.find("Facets reversed       :     0"), std::string::npos)
            << run.output;
    }
}

} // namespace
