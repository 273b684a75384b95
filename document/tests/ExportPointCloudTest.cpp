/*
 * Tests the point cloud writers through ExportToFile. Each test fills the test mesh or lends scan
 * objects to the container, exports with a delimiter code and a selection flag, and compares the
 * bytes written. The PointCloudExport fixture wraps every writer in a CountingWriter, so LastCount
 * can read the writer's progress count after the export. ScanPointCloudExport adds a surface with
 * one sub-scan, a line with an invalid middle point, a hidden line and a point object. Further
 * tests cover cancellation, the nothing-to-write message and reading the file back with a Python
 * reader.
 */
#include "document/export/ExportPointCloud.h"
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

// The writer handing its final progress count to the test when it goes.
template <typename Writer> class CountingWriter : public Writer {
public:
    using Writer::Writer;
    // The fixture sets m_pCountOut after construction, so the count is copied at destruction. That
    // makes it the writer's last value, not its starting one.
    ~CountingWriter() override {
        if (m_pCountOut != nullptr)
            *m_pCountOut = this->m_nCount;
    }
    int* m_pCountOut = nullptr;
};

class PointCloudExport : public ::testing::Test {
protected:
    template <typename Writer>
    BOOL Export(const std::string& path, int delimiter, BOOL selectedOnly = FALSE,
                CProgress* pProgress = nullptr, tagPROGRESS_TEXT* pText = nullptr) {
        // The factory captures the fixture by reference. ExportToFile supplies the archive and the
        // title, and no document is passed. The delimiter and the count pointer are set on the
        // writer before it is handed back.
        return ExportToFile(path.c_str(), selectedOnly, [&](CArchive* pArchive, const char* title) {
            auto writer = std::make_unique<CountingWriter<Writer>>(nullptr, pArchive, title,
                                                                   &objects, pProgress, pText);
            writer->delimiter = delimiter;
            writer->m_pCountOut = &lastCount;
            return writer;
        });
    }
    // The progress count of the writer of the last export.
    int LastCount() const { return lastCount; }

    OutputFolder folder;
    ScriptedMessageBox boxes;
    CTestMesh mesh;
    CLendingContainer objects;
    // This stays -1 until a writer is destroyed, so a test that reads it without an export sees
    // -1.
    int lastCount = -1;
};

// Every case rewrites the same p.txt, so each check reads only that case's output.
TEST_F(PointCloudExport, EachSeparatorGivesItsLine) {
    mesh.Make({{1, 2.5f, -3}}, {});
    objects.m_pPolyMesh = &mesh;
    const struct {
        int delimiter;
        // Codes 0, 1 and 2 give comma, space and tab. Code 7 falls back to the comma. Values use
        // six decimals and each line ends in CR LF.
        const char* line;
    } cases[] = {
        {0, "1.000000,2.500000,-3.000000\r\n"},
        {1, "1.000000 2.500000 -3.000000\r\n"},
        {2, "1.000000\t2.500000\t-3.000000\r\n"},
        {7, "1.000000,2.500000,-3.000000\r\n"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(Export<CExportPointCloudPM>(folder / "p.txt", c.delimiter), 1);
        EXPECT_EQ(ReadBytes(folder / "p.txt"), c.line) << "delimiter " << c.delimiter;
    }
}

TEST_F(PointCloudExport, MeshSelectionWritesSelectedVerticesAndCountsAll) {
    mesh.Make({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {});
    mesh.m_vertices[1].SetFlag(VERTEX_SELECTED, TRUE);
    // This vertex is still written by the unselected export below, because validity is not checked
    // for the mesh.
    mesh.m_vertices[2].SetFlag(VERTEX_VALID, FALSE); // not tested for the mesh
    objects.m_pPolyMesh = &mesh;
    // With selectedOnly set, only vertex 1 is written.
    ASSERT_EQ(Export<CExportPointCloudPM>(folder / "m.txt", 0, TRUE), 1);
    EXPECT_EQ(ReadBytes(folder / "m.txt"), "1.000000,0.000000,0.000000\r\n");
    ASSERT_EQ(Export<CExportPointCloudPM>(folder / "m.txt", 0, FALSE), 1);
    EXPECT_EQ(ReadBytes(folder / "m.txt"), "0.000000,0.000000,0.000000\r\n"
                                           "1.000000,0.000000,0.000000\r\n"
                                           "2.000000,0.000000,0.000000\r\n");
}

class ScanPointCloudExport : public PointCloudExport {
protected:
    // The sub-scan is released into the surface's m_subScans with its parent set, so the surface
    // owns it from then on. The objects are lent in the order surface, hidden, line, points, and
    // the test expects them written in that order.
    void SetUp() override {
        // A surface of 2 x 2 points at z 1 with a sub-scan of 2 points at z 2.
        surface = GridSurface(0, 0, 2, 2, 10, 1);
        auto subScan = GridSurface(100, 0, 2, 1, 10, 2);
        subScan->m_pParent = surface.get();
        surface->m_subScans.push_back(subScan.release());
        CVertexArray& row = AddWorldRow(line, {{5, 5, 5}, {6, 6, 6}, {7, 7, 7}});
        row[1].SetFlag(VERTEX_VALID, FALSE);
        AddWorldRow(hidden, {{9, 9, 9}});
        hidden.m_bVisible = 0;
        AddWorldRow(points, {{-1, -2, -3}});
        objects.Lend({surface.get(), &hidden, &line, &points});
    }

    std::unique_ptr<CTestRect> surface;
    CScanLine line, hidden;
    CScanPoints points;
};

// World positions of the grid surfaces are in millimetres of the default
// conversion; the test compares the order and the z of each point line.
std::vector<std::string> SplitLines(const std::string& text) {
    // Splits on CR LF without leaving an empty last entry. For "a\r\nb\r\n" the result is "a",
    // "b". Text with no CR LF comes back as one entry.
    std::vector<std::string> lines;
    for (size_t at = 0; at < text.size();) {
        const size_t end = text.find("\r\n", at);
        lines.push_back(text.substr(at, end - at));
        // When no CR LF is left, end is npos and substr has already taken the rest, so the loop
        // stops at the text's end.
        at = end == std::string::npos ? text.size() : end + 2;
    }
    return lines;
}

std::string ZOf(const std::string& line) {
    // Takes the text after the last comma, so it only suits comma-separated lines.
    return line.substr(line.rfind(',') + 1);
}

TEST_F(ScanPointCloudExport, SubScansFollowTheirSurfaceAndHiddenObjectsAreLeftOut) {
    ASSERT_EQ(Export<CExportPointCloud>(folder / "scan.txt", 0), 1);
    const std::vector<std::string> lines = SplitLines(ReadBytes(folder / "scan.txt"));
    // The count is 4 surface points, 2 sub-scan points, 2 valid line points and 1 point-object
    // point. The hidden line and the invalid middle point are missing.
    ASSERT_EQ(lines.size(), 4u + 2 + 2 + 1);
    const std::string surfaceZ = ZOf(lines[0]), subScanZ = ZOf(lines[4]);
    EXPECT_NE(surfaceZ, subScanZ);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(ZOf(lines[i]), surfaceZ) << i;
    EXPECT_EQ(ZOf(lines[5]), subScanZ);
    EXPECT_EQ(lines[6], "5.000000,5.000000,5.000000");
    EXPECT_EQ(lines[7], "7.000000,7.000000,7.000000");
    EXPECT_EQ(lines[8], "-1.000000,-2.000000,-3.000000");
    EXPECT_EQ(LastCount(), 9); // the hidden object's point is not counted
}

TEST_F(ScanPointCloudExport, SelectionWritesSelectedPointsOfActiveObjectsAndCountsTheirValidOnes) {
    // With the point object inactive and only the line's third point selected, one space-separated
    // line is written. The count is 4 + 2 + 2: surface, sub-scan and the line's valid points.
    points.m_bActive = 0;
    line.m_grid[0]->ElementAt(2).SetFlag(VERTEX_SELECTED, TRUE);
    ASSERT_EQ(Export<CExportPointCloud>(folder / "sel.txt", 1, TRUE), 1);
    EXPECT_EQ(ReadBytes(folder / "sel.txt"), "7.000000 7.000000 7.000000\r\n");
    EXPECT_EQ(LastCount(), 4 + 2 + 2);
}

TEST_F(ScanPointCloudExport, CancelLeavesNoFile) {
    tagPROGRESS_TEXT text = CancelableText();
    // The display asks to cancel at its fifth cancel check. The export returns 0, removes or never
    // leaves the file, and shows no message.
    CProgress progress(new CancellingDisplay(5), [] { return DWORD{0}; });
    EXPECT_EQ(Export<CExportPointCloud>(folder / "cancel.txt", 2, FALSE, &progress, &text), 0);
    EXPECT_FALSE(std::filesystem::exists(folder / "cancel.txt"));
    EXPECT_TRUE(boxes.Calls().empty());
}

TEST_F(PointCloudExport, NothingToWrite) {
    // No objects at all: silently nothing.
    EXPECT_EQ(Export<CExportPointCloud>(folder / "none.txt", 0), 0);
    EXPECT_TRUE(boxes.Calls().empty());
    // Objects without a valid point, or an empty mesh: the message.
    CScanLine line;
    AddWorldRow(line, {{1, 1, 1}})[0].SetFlag(VERTEX_VALID, FALSE);
    objects.Lend({&line});
    EXPECT_EQ(Export<CExportPointCloud>(folder / "none.txt", 0), 0);
    objects.m_pPolyMesh = &mesh;
    EXPECT_EQ(Export<CExportPointCloudPM>(folder / "none.txt", 0), 0);
    EXPECT_EQ(boxes.Calls().size(), 2u);
    // rfind with position 0 only matches at the start, so this checks that the text begins with
    // the sentence.
    EXPECT_EQ(std::string(boxes.LastText()).rfind("Data cannot be saved.\n", 0), 0u);
    EXPECT_FALSE(std::filesystem::exists(folder / "none.txt"));
}

TEST_F(ScanPointCloudExport, EverySeparatorIsReadBackByAnIndependentReader) {
    // The test is skipped when Debian's Python cannot import numpy. The paths are wrapped in
    // single quotes for the shell.
    if (!PythonModuleExists("numpy", folder))
        GTEST_SKIP() << "python3-numpy is not installed for /usr/bin/python3 "
                        "(scripts/install-deps installs it): point clouds not checked by a reader";
    const char* names[] = {"comma", "space", "tab"};
    for (int delimiter = 0; delimiter < 3; ++delimiter) {
        const std::string path = folder / "cloud.txt";
        ASSERT_EQ(Export<CExportPointCloud>(path, delimiter), 1);
        const ReaderRun run =
            RunReader(std::string(DEBIAN_PYTHON) + " '" + TestDataPath("read_point_cloud.py") +
                          "' '" + path + "' " + names[delimiter],
                      folder);
        EXPECT_EQ(run.status, 0) << run.output;
        // The reader's output has to start with "9 3". It must also hold the line and point rows
        // in write order, printed as whole numbers.
        EXPECT_EQ(run.output.substr(0, 4), "9 3\n") << names[delimiter];
        EXPECT_NE(run.output.find("\n5,5,5\n7,7,7\n-1,-2,-3\n"), std::string::npos) << run.output;
    }
}

} // namespace
