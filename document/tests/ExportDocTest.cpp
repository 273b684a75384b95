/*
 * Tests the document's export entry points: each format writes the document's mesh or scan data,
 * honours a vertex selection, refuses surface formats when only line scans exist, carries the
 * document's colour and machine name into a scan stream, leaves no file on cancel, and handles
 * editor hand-over files in a private temporary folder. The ExportDocTest fixture starts a fresh
 * document for each test and attaches a two-square test mesh or a line scan. ScriptedMessageBox
 * records every message shown, so tests can assert what the user was told. A last test installs a
 * recording XVL converter through a host override and checks the path it receives.
 */
#include "document/SkavoDoc.h"
#include "document/export/ExportXVL.h"
#include "document/tests/ExportTestSupport.h"
#include "document/tests/SkavoDocTestSupport.h"
#include "document/tests/StreamTestSupport.h"
#include "model/objects/ObjComplex.h"
#include "model/tests/TestMesh.h"
#include "platform/core/files/TempFiles.h"
#include "platform/core/tests/FileSizeLimit.h"
#include "platform/core/tests/ScopedEnv.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace {

using exporttest::AddWorldRow;
using exporttest::OutputFolder;

// Counts matches of piece in text, restarting the search one character after each hit, so
// overlapping matches count too: "aaa" holds "aa" twice.
size_t Count(const std::string& text, const std::string& piece) {
    size_t count = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
        ++count;
    return count;
}

class ExportDocTest : public ::testing::Test {
protected:
    // Each test gets a freshly initialised document, so m_pObjects exists before AddMesh or
    // AddLineScan writes into it.
    ExportDocTest() { doc.OnNewDocument(); }

    // The two unit squares side by side as the document's mesh.
    CTestMesh& AddMesh() {
        auto* mesh = new CTestMesh;
        // Per the assertions below, MakeQuads(2) gives 6 vertices and 2 quad facets, written as 2
        // DXF faces, 4 STL triangles and 6 points.
        mesh->MakeQuads(2);
        doc.m_pObjects->m_pPolyMesh = mesh;
        return *mesh;
    }
    void AddLineScan() {
        auto* line = new C3DLineObject;
        line->Reset();
        // One world row of two points, read back below as two comma-separated lines and two
        // polyline vertices.
        AddWorldRow(*line, {{1, 2, 3}, {4, 5, 6}});
        doc.m_pObjects->Add(line);
    }
    // Every format the document writes of the mesh in mesh mode, as text or
    // binary STL; each file's contents, or "-" when the export gave 0.
    struct Files {
        std::string dxf, stl, points;
    };
    Files ExportMeshFormats() {
        Files files;
        // A failed export maps to "-" instead of reading the path, which could still hold an
        // earlier run's file, since the same names are reused.
        const auto take = [](BOOL written, const std::string& path) {
            return written ? ReadBytes(path) : std::string("-");
        };
        const int tab = 2;
        files.dxf = take(doc.ExportDxf((folder / "m.dxf").c_str(), TRUE, nullptr, nullptr),
                         folder / "m.dxf");
        files.stl = take(doc.ExportStl((folder / "m.stl").c_str(), FALSE, TRUE, nullptr, nullptr),
                         folder / "m.stl");
        files.points =
            take(doc.ExportPointCloud((folder / "m.txt").c_str(), &tab, TRUE, nullptr, nullptr),
                 folder / "m.txt");
        return files;
    }

    // Members are built in declaration order, so doc is constructed after the message box recorder
    // and host, and destroyed before them.
    OutputFolder folder;
    ScriptedMessageBox boxes;
    CTestDocumentHost host;
    CSkavoDoc doc;
};

TEST_F(ExportDocTest, WithASelectionEveryExportWritesOnlyTheSelectedData) {
    CTestMesh& mesh = AddMesh();
    // Unselected baseline: 2 faces, 4 triangles (each quad split in two), 6 points with 2 tabs
    // each.
    const Files all = ExportMeshFormats();
    EXPECT_EQ(Count(all.dxf, "3DFACE"), 2u);
    EXPECT_EQ(Count(all.stl, "endfacet"), 4u);
    EXPECT_EQ(Count(all.points, "\r\n"), 6u);
    EXPECT_EQ(Count(all.points, "\t"), 12u);

    // The second square's corners 1, 4, 5, 2 only.
    for (int i : {1, 4, 5, 2})
        mesh.m_vertices[i].SetFlag(VERTEX_SELECTED, TRUE);
    // With only the second square's corners selected, every format drops the first square: 1 face,
    // 2 triangles, 4 points, starting with vertex 1 at (1,0,0).
    const Files selected = ExportMeshFormats();
    EXPECT_EQ(Count(selected.dxf, "3DFACE"), 1u);
    EXPECT_EQ(Count(selected.stl, "endfacet"), 2u);
    EXPECT_EQ(Count(selected.points, "\r\n"), 4u);
    EXPECT_EQ(selected.points.rfind("1.000000\t0.000000\t0.000000\r\n", 0), 0u) << selected.points;
    // Writing a selection shows no message.
    EXPECT_TRUE(boxes.Calls().empty());
}

TEST_F(ExportDocTest, OnlyLineScansCannotBeSavedAsSurfaces) {
    AddLineScan();
    // Every surface format fails on line scans alone, each shows one box starting "Data cannot be
    // saved." and none creates a file.
    EXPECT_EQ(doc.ExportDxf((folder / "l.dxf").c_str(), FALSE, nullptr, nullptr), 0);
    EXPECT_EQ(doc.ExportStl((folder / "l.stl").c_str(), TRUE, FALSE, nullptr, nullptr), 0);
    EXPECT_EQ(doc.ExportVek((folder / "l.vek").c_str(), TRUE, FALSE, TRUE, nullptr, nullptr,
                            STREAM_CURRENT_VERSION),
              0);
    ASSERT_EQ(boxes.Calls().size(), 3u);
    for (const auto& call : boxes.Calls())
        EXPECT_EQ(std::string(call.text).rfind("Data cannot be saved.\n", 0), 0u) << call.text;
    for (const char* name : {"l.dxf", "l.stl", "l.vek"})
        EXPECT_FALSE(std::filesystem::exists(folder / name)) << name;

    // Their points and rows can be written.
    EXPECT_EQ(doc.ExportPointCloud((folder / "l.txt").c_str(), nullptr, FALSE, nullptr, nullptr),
              1);
    EXPECT_EQ(ReadBytes(folder / "l.txt"),
              "1.000000,2.000000,3.000000\r\n4.000000,5.000000,6.000000\r\n");
    // The polyline writer takes the same scan: one VERTEX per point.
    EXPECT_EQ(doc.ExportDxfPolyline((folder / "p.dxf").c_str(), nullptr, nullptr), 1);
    EXPECT_EQ(Count(ReadBytes(folder / "p.dxf"), "VERTEX"), 2u);
}

TEST_F(ExportDocTest, TitleIsTheFileNameWithoutFolderAndLastExtension) {
    AddMesh();
    const std::string path = folder / "part.final.stl";
    ASSERT_EQ(doc.ExportStl(path.c_str(), TRUE, TRUE, nullptr, nullptr), 1);
    const std::string bytes = ReadBytes(path);
    // The STL header names the title "part.final": the folder and only the last extension are
    // dropped.
    EXPECT_EQ(bytes.substr(0, 36), "solid created by Skavo3 (part.final)");
    // The value after the 80-byte header is 4, the triangle count of two split quads.
    EXPECT_EQ(WordAt(bytes, 80), 4);
}

TEST_F(ExportDocTest, ScanDataExportCarriesTheDocumentsColoursAndMachine) {
    doc.m_pObjects->Add(SamplePlane().release());
    doc.m_pObjects->m_strMachineName = "VZ-20";
    // The face colour is set on the host's preference, not on the document, yet it is read back
    // from the written stream's settings.
    host.m_pref.m_crFaceColor = 0x00A0B0C0;
    const std::string path = folder / "scan.vek";
    ASSERT_EQ(
        doc.ExportVek(path.c_str(), FALSE, FALSE, TRUE, nullptr, nullptr, STREAM_CURRENT_VERSION),
        1);
    ScanObjectList loaded;
    ScanStreamSettings settings;
    ASSERT_TRUE(LoadStream(ReadBytes(path), loaded, settings).result);
    EXPECT_EQ(loaded.size(), 1u);
    EXPECT_EQ(settings.faceColor, COLORREF{0x00A0B0C0});
    EXPECT_STREQ(settings.machineName, "VZ-20");
}

TEST_F(ExportDocTest, CancelledExportGivesFailureAndLeavesNoFile) {
    AddMesh();
    tagPROGRESS_TEXT text = exporttest::CancelableText();
    // A progress display that cancels; the export returns 0 and no DXF remains on disk.
    CProgress progress(new exporttest::CancellingDisplay(1), [] { return DWORD{0}; });
    const std::string path = folder / "c.dxf";
    EXPECT_EQ(doc.ExportDxf(path.c_str(), TRUE, &progress, &text), 0);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(ExportDocTest, EditorHandOverWritesTheMeshOrTheScanDataInAFolderOfItsOwn) {
    // TMPDIR points at this test's folder, so the hand-over files are created under it.
    ScopedEnv env({{"TMPDIR", folder.path().c_str()}});
    AddMesh();
    doc.m_pObjects->Add(SamplePlane().release());
    // A hand-over file counts only if its grandparent is the private temporary folder, i.e. it
    // sits in a subfolder of its own.
    const auto isHandOverFile = [](const CString& path, const char* name) {
        const std::filesystem::path file(path.GetString());
        return file.filename() == name &&
               file.parent_path().parent_path() == std::filesystem::path(GetPrivateTempFolder());
    };
    CString meshPath, scanPath;
    ASSERT_EQ(doc.ExportEditorTempFile(&meshPath, TRUE), 1);
    EXPECT_TRUE(isHandOverFile(meshPath, "$TEMP$.Q3D")) << meshPath;
    // The mesh file: 140 bytes of header, 6 vertices of 12 bytes, 2 facets of 16.
    EXPECT_EQ(std::filesystem::file_size(std::string(meshPath)), 140u + 12 * 6 + 16 * 2);

    ASSERT_EQ(doc.ExportEditorTempFile(&scanPath, FALSE), 1);
    EXPECT_TRUE(isHandOverFile(scanPath, "$TEMP$.VEK")) << scanPath;
    ScanObjectList loaded;
    ScanStreamSettings settings;
    ASSERT_TRUE(LoadStream(ReadBytes(std::string(scanPath)), loaded, settings).result);
    EXPECT_EQ(loaded.size(), 1u);
    EXPECT_TRUE(boxes.Calls().empty());
    // Both files are still held after export, so discarding each succeeds.
    EXPECT_TRUE(DiscardHandOverFile(meshPath.GetString()));
    EXPECT_TRUE(DiscardHandOverFile(scanPath.GetString()));
}

// A hand-over file whose writing fails (a limit on file sizes stands in for
// a full disk) is not kept for the copy's end: it goes at once, with its
// folder, and the writer says why.
TEST_F(ExportDocTest, EditorHandOverThatCannotBeWrittenGoesAtOnce) {
    ScopedEnv env({{"TMPDIR", folder.path().c_str()}});
    AddMesh();
    doc.m_pObjects->Add(SamplePlane().release());
    // Both modes, mesh ($TEMP$.Q3D) and scan ($TEMP$.VEK), must fail the same way.
    for (const BOOL meshMode : {TRUE, FALSE}) {
        boxes.Clear();
        CString path;
        {
            // A 64-byte limit is below either file's size, so the write fails; the limit is lifted
            // at the block's end, before the checks touch the filesystem.
            const ScopedFileSizeLimit limit(64);
            ASSERT_TRUE(limit.IsSet());
            EXPECT_EQ(doc.ExportEditorTempFile(&path, meshMode), 0) << meshMode;
        }
        // The path is still filled in although the export failed, and its folder is already gone.
        ASSERT_FALSE(path.IsEmpty()) << meshMode;
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(path.GetString()).parent_path()))
            << meshMode;
        EXPECT_EQ(boxes.Calls().size(), 1u) << meshMode;
        // Already removed, so discarding it again reports false.
        EXPECT_FALSE(DiscardHandOverFile(path.GetString())) << "no longer held";
    }
}

} // namespace

namespace {

// Output paths the recording converter received, in call order; cleared before each use.
std::vector<std::string> g_convertedPaths;

// Records the target path and reports success with 1 without writing any file, so the test sees
// only the hand-over.
int RecordOutputPath(const char* pszOutputPath, const char*, const tagXVL_OPTION*) {
    g_convertedPaths.push_back(pszOutputPath);
    return 1;
}

// Converter table with empty leading fields and RecordOutputPath as the conversion callback.
const tagXVL_CONVERTER RECORDING_XVL_CONVERTER{{}, RecordOutputPath};

// A host whose application holds an XVL converter.
class CXvlHost : public CTestDocumentHost {
public:
    // A null pointer means the application holds no converter.
    const void* GetXvlConverter() const override { return pConverter; }
    const tagXVL_CONVERTER* pConverter = nullptr;
};

} // namespace

TEST(ExportDocXvl, HandsTheMeshToTheApplicationsConverterOrSaysThereIsNone) {
    OutputFolder folder;
    ScopedEnv env({{"TMPDIR", folder.path().c_str()}});
    ScriptedMessageBox boxes;
    CXvlHost host;
    CSkavoDoc doc;
    doc.OnNewDocument();
    auto* mesh = new CTestMesh;
    mesh->MakeQuads(2);
    doc.m_pObjects->m_pPolyMesh = mesh;
    const std::string path = folder / "part.xv3";
    g_convertedPaths.clear();

    // The application never installs a converter: the export says so.
    EXPECT_EQ(doc.ExportXvl(path.c_str(), TRUE, nullptr, nullptr, 1, 1, 0, 50), 0);
    // The missing-converter message is shown once, nothing is converted and no file is written.
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, exporttest::XVL_CONVERTER_MISSING);
    EXPECT_TRUE(g_convertedPaths.empty());
    EXPECT_FALSE(std::filesystem::exists(path));

    host.pConverter = &RECORDING_XVL_CONVERTER;
    // Once a converter is installed, the export calls it exactly once, with the requested path.
    EXPECT_EQ(doc.ExportXvl(path.c_str(), TRUE, nullptr, nullptr, 1, 1, 0, 50), 1);
    EXPECT_EQ(g_convertedPaths, std::vector<std::string>{path});
}
