/*
 * Tests the three DXF writers, faces of a polygon mesh (CExportDxfPM), faces of scan surfaces
 * (CExportDxf) and one polyline per scan row (CExportDxfPolyline), all driven through
 * ExportObjectsToFile over a CLendingContainer that lends the fixture's test objects. Most tests
 * compare the written bytes exactly. Others run an external ezdxf reader through python and
 * compare its listing, skipping when the module is absent. Selection, cancellation, hidden or
 * inactive scans, invalid points and a container holding only line scans are covered.
 */
#include "document/export/ExportDxf.h"
#include "document/export/ExportToFile.h"
#include "document/tests/ExportTestSupport.h"
#include "model/tests/TestMesh.h"
#include "platform/core/ScriptedMessageBox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

using namespace exporttest;

namespace {

class DxfExport : public ::testing::Test {
protected:
    // Forwards to ExportObjectsToFile with the fixture's container; by default everything is
    // written with no progress display.
    template <typename Writer>
    BOOL Export(const std::string& path, BOOL selectedOnly = FALSE, CProgress* pProgress = nullptr,
                tagPROGRESS_TEXT* pText = nullptr) {
        return ExportObjectsToFile<Writer>(path, &objects, selectedOnly, pProgress, pText);
    }

    // Runs the independent reader on the file; its listing, or skips.
    std::string ReadWithEzdxf(const std::string& path) {
        // The script and data paths are single-quoted so a space in either survives the shell; a
        // non-zero status fails the test with the reader's output.
        const ReaderRun run = RunReader(std::string(DEBIAN_PYTHON) + " '" +
                                            TestDataPath("read_dxf.py") + "' '" + path + "'",
                                        folder);
        EXPECT_EQ(run.status, 0) << run.output;
        return run.output;
    }
    bool HaveEzdxf() { return PythonModuleExists("ezdxf", folder); }

    OutputFolder folder;
    ScriptedMessageBox boxes;
    CTestMesh mesh;
    // Borrows the test objects: tests either set m_pPolyMesh to the fixture's mesh or Lend objects
    // they own.
    CLendingContainer objects;
};

constexpr const char* HEADER = "0\r\nSECTION\r\n2\r\nENTITIES\r\n";
constexpr const char* FOOTER = "0\r\nENDSEC\r\n0\r\nEOF\r\n";

TEST_F(DxfExport, TriangleRepeatsItsThirdCornerAsTheFourth) {
    // A single triangle; its layer (group 8) is the file's title, and coordinates carry six
    // decimals, 9.25 as 9.250000.
    mesh.Make({{1, 2, 3}, {4, 5, 6}, {7, 8, 9.25f}}, {{0, 1, 2}});
    objects.m_pPolyMesh = &mesh;
    ASSERT_EQ(Export<CExportDxfPM>(folder / "part.final.dxf"), 1);
    // The fourth corner (codes 13/23/33) repeats the third, because a 3DFACE always has four
    // corners.
    EXPECT_EQ(ReadBytes(folder / "part.final.dxf"),
              std::string(HEADER) +
                  "0\r\n3DFACE\r\n8\r\npart.final\r\n"
                  "10\r\n1.000000\r\n20\r\n2.000000\r\n30\r\n3.000000\r\n"
                  "11\r\n4.000000\r\n21\r\n5.000000\r\n31\r\n6.000000\r\n"
                  "12\r\n7.000000\r\n22\r\n8.000000\r\n32\r\n9.250000\r\n"
                  "13\r\n7.000000\r\n23\r\n8.000000\r\n33\r\n9.250000\r\n" +
                  FOOTER);
}

TEST_F(DxfExport, MeshFacesAreReadBackByAnIndependentReader) {
    if (!HaveEzdxf())
        GTEST_SKIP() << "python3-ezdxf is not installed for /usr/bin/python3 "
                        "(scripts/install-deps installs it): DXF not checked by a reader";
    mesh.Make({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, -0.5f}},
              {{0, 1, 2, 3}, {1, 4, 2}});
    // A selected vertex does not matter here: the export is not selection-only, so both faces are
    // written.
    mesh.m_vertices[4].SetFlag(VERTEX_SELECTED, TRUE);
    objects.m_pPolyMesh = &mesh;
    ASSERT_EQ(Export<CExportDxfPM>(folder / "faces.dxf"), 1);
    // The triangle 1,4,2 comes back with its third corner (1,1,0) repeated as the fourth.
    EXPECT_EQ(ReadWithEzdxf(folder / "faces.dxf"), "3DFACE faces 0,0,0 1,0,0 1,1,0 0,1,0\n"
                                                   "3DFACE faces 1,0,0 2,0,-0.5 1,1,0 1,1,0\n");
}

TEST_F(DxfExport, SurfaceFacesAreTakenWithTheSelectionOnly) {
    auto surface = GridSurface(0, 0, 3, 2, 10, 5);
    // Builds the surface's facets; the export reads these, and exactly two are expected.
    surface->CreatePolyMesh(FALSE, nullptr, nullptr);
    ASSERT_EQ(surface->m_facets.GetSize(), 2);
    objects.Lend({surface.get()});
    ASSERT_EQ(Export<CExportDxf>(folder / "all.dxf"), 1);
    const std::string all = ReadBytes(folder / "all.dxf");

    // Selecting the corners of the first quad alone writes only that quad.
    for (int k = 0; k < 4; ++k)
        surface->m_facets[0].m_pVertex[k]->SetFlag(VERTEX_SELECTED, TRUE);
    // Selecting the four corners of facet 0 makes the container report a selection, which the
    // selection-only export then honours.
    ASSERT_TRUE(ExportHasSelection(objects, FALSE));
    ASSERT_EQ(Export<CExportDxf>(folder / "all.dxf", TRUE), 1);
    const std::string selected = ReadBytes(folder / "all.dxf");

    auto count = [](const std::string& text) {
        size_t n = 0;
        for (size_t at = text.find("3DFACE"); at != std::string::npos;
             at = text.find("3DFACE", at + 1))
            ++n;
        return n;
    };
    // Same file overwritten: 2 faces for everything, 1 for the selection, with no message either
    // time.
    EXPECT_EQ(count(all), 2u);
    EXPECT_EQ(count(selected), 1u);
    EXPECT_TRUE(boxes.Calls().empty());
}

TEST_F(DxfExport, OnlyLineScansGiveNothingToSaveAndNoFile) {
    CScanLine line;
    AddWorldRow(line, {{0, 0, 0}, {1, 0, 0}});
    objects.Lend({&line});
    // Only line scans: the face writer returns 0, shows one "Data cannot be saved." box and leaves
    // no file.
    EXPECT_EQ(Export<CExportDxf>(folder / "lines.dxf"), 0);
    EXPECT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(std::string(boxes.LastText()).rfind("Data cannot be saved.\n", 0), 0u);
    EXPECT_FALSE(std::filesystem::exists(folder / "lines.dxf"));
}

TEST_F(DxfExport, CancelledFaceExportLeavesNoFile) {
    mesh.MakeQuads(2);
    objects.m_pPolyMesh = &mesh;
    tagPROGRESS_TEXT text = CancelableText();
    // A display that cancels; the export returns 0, leaves no file and shows no message, so
    // cancelling is silent.
    CProgress progress(new CancellingDisplay(2), [] { return DWORD{0}; });
    EXPECT_EQ(Export<CExportDxfPM>(folder / "cancel.dxf", FALSE, &progress, &text), 0);
    EXPECT_FALSE(std::filesystem::exists(folder / "cancel.dxf"));
    EXPECT_TRUE(boxes.Calls().empty());
}

class DxfPolylineExport : public DxfExport {
protected:
    void SetUp() override {
        // first gets three rows: two points, one point, and three points whose middle one is
        // invalid.
        AddWorldRow(first, {{0, 0, 0}, {1, 0, 0.5f}});
        AddWorldRow(first, {{0, 1, 0}});
        CVertexArray& gaps = AddWorldRow(first, {{0, 2, 0}, {1, 2, 0}, {2, 2, 0}});
        gaps[1].SetFlag(VERTEX_VALID, FALSE);
        // second gets two rows: one point, and one whose only point is invalid.
        AddWorldRow(second, {{5, 5, 5}});
        CVertexArray& empty = AddWorldRow(second, {{6, 6, 6}});
        empty[0].SetFlag(VERTEX_VALID, FALSE);
        AddWorldRow(hidden, {{9, 9, 9}});
        // hidden has a point but is invisible; the surface lent between the scans is not a line
        // scan.
        hidden.m_bVisible = 0;
        surface = GridSurface(0, 0, 2, 2, 10, 5);
        objects.Lend({&first, surface.get(), &hidden, &second});
    }

    CScanLine first, second, hidden;
    std::unique_ptr<CTestRect> surface;
};

// Layers number the rows across the visible line scans in lending order: first gives 0, 1 and 2,
// second gives 3 and 4. The invalid middle point is dropped from row 2, row 4 is an empty
// polyline, and the surface and hidden scan add nothing. Group 70 value 8 marks a 3D polyline,
// which the reader reports as "3d".
TEST_F(DxfPolylineExport, EachRowOfTheVisibleLineScansIsALayerOfItsOwn) {
    ASSERT_EQ(Export<CExportDxfPolyline>(folder / "rows.dxf"), 1);
    const auto row = [](int layer, const std::string& vertices) {
        return "  0\r\nPOLYLINE\r\n  8\r\n" + std::to_string(layer) +
               "\r\n 66\r\n1\r\n 70\r\n8\r\n" + vertices + "  0\r\nSEQEND\r\n";
    };
    const auto vertex = [](int layer, const char* xyz) {
        return "  0\r\nVERTEX\r\n  8\r\n" + std::to_string(layer) + "\r\n" + xyz;
    };
    EXPECT_EQ(
        ReadBytes(folder / "rows.dxf"),
        "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n" +
            row(0, vertex(0, " 10\r\n0.000000\r\n 20\r\n0.000000\r\n 30\r\n0.000000\r\n") +
                       vertex(0, " 10\r\n1.000000\r\n 20\r\n0.000000\r\n 30\r\n0.500000\r\n")) +
            row(1, vertex(1, " 10\r\n0.000000\r\n 20\r\n1.000000\r\n 30\r\n0.000000\r\n")) +
            row(2, vertex(2, " 10\r\n0.000000\r\n 20\r\n2.000000\r\n 30\r\n0.000000\r\n") +
                       vertex(2, " 10\r\n2.000000\r\n 20\r\n2.000000\r\n 30\r\n0.000000\r\n")) +
            row(3, vertex(3, " 10\r\n5.000000\r\n 20\r\n5.000000\r\n 30\r\n5.000000\r\n")) +
            row(4, "") + "  0\r\nENDSEC\r\n  0\r\nEOF\r\n");
}

TEST_F(DxfPolylineExport, SelectionTakesActiveScansAndSelectedPoints) {
    // second becomes inactive, so the selection-only export leaves it out.
    second.m_bActive = 0;
    first.m_grid[0]->ElementAt(1).SetFlag(VERTEX_SELECTED, TRUE);
    ASSERT_EQ(Export<CExportDxfPolyline>(folder / "sel.dxf", TRUE), 1);
    const std::string text = ReadBytes(folder / "sel.dxf");
    // The unselected first point (0,0,0) is absent and the selected (1,0,0.5) is present.
    EXPECT_EQ(text.find("\r\n 10\r\n0.000000\r\n 20\r\n0.000000"), std::string::npos);
    EXPECT_NE(text.find("\r\n 10\r\n1.000000\r\n 20\r\n0.000000\r\n 30\r\n0.500000"),
              std::string::npos);
    // Nothing from the inactive scan, and no layer 3, which would have been its first row.
    EXPECT_EQ(text.find("5.000000"), std::string::npos);
    EXPECT_NE(text.find("  8\r\n2\r\n"), std::string::npos); // three rows of the active scan
    EXPECT_EQ(text.find("  8\r\n3\r\n"), std::string::npos);
}

TEST_F(DxfPolylineExport, RowsAreReadBackByAnIndependentReader) {
    if (!HaveEzdxf())
        GTEST_SKIP() << "python3-ezdxf is not installed for /usr/bin/python3 "
                        "(scripts/install-deps installs it): DXF not checked by a reader";
    ASSERT_EQ(Export<CExportDxfPolyline>(folder / "rows.dxf"), 1);
    EXPECT_EQ(ReadWithEzdxf(folder / "rows.dxf"), "POLYLINE 0 3d 0,0,0 1,0,0.5\n"
                                                  "POLYLINE 1 3d 0,1,0\n"
                                                  "POLYLINE 2 3d 0,2,0 2,2,0\n"
                                                  "POLYLINE 3 3d 5,5,5\n"
                                                  "POLYLINE 4 3d\n");
}

} // namespace
