/*
 * Exercises the scan-document writer through ExportToFile. Its factory lambda builds a CFileIO
 * over the archive it is handed and a CExportVek over the lending container. Written files are
 * loaded back with LoadStream to compare objects and stream settings, in text and binary form.
 * Other tests cover visibility filtering and mesh mode, which writes the container's mesh instead
 * of scan surfaces. Failing cases expect one NOTHING_TO_SAVE box, or none when cancelled, and no
 * file left behind.
 */
#include "document/export/ExportVek.h"
#include "document/export/ExportToFile.h"
#include "document/stream/TextFileIO.h"
#include "document/tests/ExportTestSupport.h"
#include "document/tests/StreamTestSupport.h"
#include "model/tests/TestMesh.h"
#include "platform/core/ScriptedMessageBox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

using namespace exporttest;

namespace {

class VekExport : public ::testing::Test {
protected:
    // The defaults describe a plain text export of visible objects; tests override single fields
    // by designated initializers.
    struct Options {
        BOOL binary = FALSE;
        BOOL meshMode = FALSE;
        BOOL visibleOnly = TRUE;
        BOOL selectedOnly = FALSE;
        CProgress* pProgress = nullptr;
    };
    BOOL Export(const std::string& path, const Options& options) {
        // Declared outside the lambda so the file wrapper outlives the factory call and stays
        // valid while the returned writer uses it, until Export returns; text lives just as long.
        std::unique_ptr<CFileIO> io;
        tagPROGRESS_TEXT text = CancelableText();
        return ExportToFile(
            path.c_str(), options.selectedOnly, [&](CArchive* pArchive, const char* title) {
                io = std::make_unique<CFileIO>(pArchive);
                auto writer = std::make_unique<CExportVek>(
                    nullptr, io.get(), title, &objects, options.binary, options.meshMode,
                    options.pProgress, &text, STREAM_CURRENT_VERSION);
                writer->m_bVisibleOnly = options.visibleOnly;
                // A face colour that is not a default value, so the round trip in the first test
                // shows it is really written.
                writer->GetStreamSettings().faceColor = 0x123456;
                return writer;
            });
    }
    // Loads the written file back; the objects read.
    ScanObjectList LoadBack(const std::string& path, ScanStreamSettings& settings) {
        ScanObjectList loaded;
        // A failed load is recorded as a test failure, but the partial list is still returned.
        EXPECT_TRUE(LoadStream(ReadBytes(path), loaded, settings).result);
        return loaded;
    }

    OutputFolder folder;
    ScriptedMessageBox boxes;
    CTestMesh mesh;
    CLendingContainer objects;
};

TEST_F(VekExport, ScanObjectsAndSettingsReadBackInBothVariants) {
    auto plane = SamplePlane();
    auto added = AddedPlane(3, 4);
    objects.Lend({plane.get(), added.get()});
    objects.m_strMachineName = "VZ-20";
    objects.m_objRot[1] = 12.5f;
    for (BOOL binary : {FALSE, TRUE}) {
        const std::string path = folder / (binary ? "b.vek" : "t.vek");
        // The same objects go into both variants; each variant writes its own path so the two
        // files are checked separately.
        ASSERT_EQ(Export(path, {.binary = binary}), 1);
        ScanStreamSettings settings;
        const ScanObjectList loaded = LoadBack(path, settings);
        ASSERT_EQ(loaded.size(), 2u) << "binary " << binary;
        EXPECT_EQ(Describe(*loaded[0]), Describe(*plane));
        EXPECT_EQ(Describe(*loaded[1]), Describe(*added));
        EXPECT_STREQ(settings.machineName, "VZ-20");
        EXPECT_EQ(settings.objRot[1], 12.5f);
        EXPECT_EQ(settings.faceColor, COLORREF{0x123456});
    }
    EXPECT_TRUE(boxes.Calls().empty());
}

TEST_F(VekExport, HiddenObjectsAreLeftOutOnlyWithVisibleOnly) {
    auto shown = SamplePlane();
    auto hidden = AddedPlane(3, 4);
    hidden->m_bVisible = FALSE;
    objects.Lend({shown.get(), hidden.get()});
    for (BOOL visibleOnly : {TRUE, FALSE}) {
        // The file is overwritten on the second pass; with visibleOnly off, the hidden plane is
        // read back as well.
        const std::string path = folder / "v.vek";
        ASSERT_EQ(Export(path, {.visibleOnly = visibleOnly}), 1);
        ScanStreamSettings settings;
        EXPECT_EQ(LoadBack(path, settings).size(), visibleOnly ? 1u : 2u);
    }
}

TEST_F(VekExport, WithoutSurfaceFacetsTheMessageComesAndNoFileStays) {
    CScanLine line;
    line.Reset();
    AddWorldRow(line, {{1, 2, 3}, {4, 5, 6}});
    auto hidden = SamplePlane();
    hidden->m_bVisible = FALSE; // its facets do not count
    objects.Lend({&line, hidden.get()});
    // A mesh with facets does not help outside mesh mode.
    mesh.Make({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
    objects.m_pPolyMesh = &mesh;
    // Default options, so not mesh mode: neither the line scan, the hidden plane nor the mesh
    // supplies a facet.
    EXPECT_EQ(Export(folder / "lines.vek", {}), 0);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_STREQ(boxes.Calls()[0].text, NOTHING_TO_SAVE);
    EXPECT_FALSE(std::filesystem::exists(folder / "lines.vek"));
}

TEST_F(VekExport, MeshModeWritesTheMeshOfADocumentWithoutScans) {
    mesh.Make({{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
    objects.m_pPolyMesh = &mesh;
    ASSERT_EQ(Export(folder / "mesh.vek", {.meshMode = TRUE}), 1);
    const std::string text = ReadBytes(folder / "mesh.vek");
    // rfind at position 0 tests that the text starts with the identification and the ASCII marker,
    // each line ended by CR LF.
    EXPECT_EQ(text.rfind(std::string(STREAM_IDENTIFICATION) + "\r\nASCII\r\n", 0), 0u) << text;
    EXPECT_NE(
        text.find("\tVertices{\r\n\t\t3\r\n\t\tS\r\n\t\t0,0,40\r\n\t\t40,0,0\r\n\t\t0,40,0\r\n"),
        std::string::npos)
        << text;
    // The facet line gives its corner count, then its vertex numbers.
    EXPECT_NE(text.find("\t\t3,0,1,2\r\n"), std::string::npos) << text;
    EXPECT_TRUE(boxes.Calls().empty());
}

TEST_F(VekExport, MeshModeWithoutMeshFacetsGivesTheMessage) {
    auto plane = SamplePlane(); // scan surfaces do not count in mesh mode
    objects.Lend({plane.get()});
    mesh.Make({{0, 0, 1}, {1, 0, 0}}, {});
    objects.m_pPolyMesh = &mesh;
    EXPECT_EQ(Export(folder / "empty.vek", {.meshMode = TRUE}), 0);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_STREQ(boxes.Calls()[0].text, NOTHING_TO_SAVE);
    // With no mesh at all, the same message appears a second time.
    objects.m_pPolyMesh = nullptr;
    EXPECT_EQ(Export(folder / "none.vek", {.meshMode = TRUE}), 0);
    EXPECT_EQ(boxes.Calls().size(), 2u);
    EXPECT_FALSE(std::filesystem::exists(folder / "empty.vek"));
    EXPECT_FALSE(std::filesystem::exists(folder / "none.vek"));
}

TEST_F(VekExport, CancelledExportGivesFailureAndLeavesNoFile) {
    auto plane = AddedPlane(20, 20);
    objects.Lend({plane.get()});
    mesh.MakeQuads(2);
    objects.m_pPolyMesh = &mesh;
    for (BOOL meshMode : {FALSE, TRUE}) {
        const std::string path = folder / "cancel.vek";
        CProgress progress(new CancellingDisplay(2), [] { return DWORD{0}; });
        // Cancels at the second step in binary form, once in scan mode and once in mesh mode.
        EXPECT_EQ(Export(path, {.binary = TRUE, .meshMode = meshMode, .pProgress = &progress}), 0);
        EXPECT_FALSE(std::filesystem::exists(path)) << "mesh mode " << meshMode;
    }
    EXPECT_TRUE(boxes.Calls().empty());
}

} // namespace
