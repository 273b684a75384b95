// The export commands: the save dialog's title, proposed name and filter,
// and every command's document call, checked by the independent readers the
// document's export tests use (each check is skipped when its reader is not
// installed).
#include "app/shell/ExportCommands.h"
#include "app/shell/tests/ExportTestDocument.h"
#include "document/tests/ExportTestSupport.h"
#include "document/tests/SkavoDocTestSupport.h"
#include "platform/core/ScriptedMessageBox.h"
#include "platform/core/resources/Language.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using namespace exporttest;

// Reader scripts come from the source tree named by SKAVO_SOURCE_DIR, or from the current
// directory when it is unset.
std::string ReaderScript(const char* name) {
    const char* source = std::getenv("SKAVO_SOURCE_DIR");
    return std::string(source != nullptr ? source : ".") + "/document/tests/data/" + name;
}

TEST(ExportCommands, TitleNameAndFilterOfTheSaveDialog) {
    SetResourceLanguage("en");
    const struct {
        UINT id;
        const char* title;
        const char* filter;
    } cases[] = {
        {ID_EXPORT_VEK, "Export to VEK", "Skavo Files (*.vek)|*.vek|All Files (*.*)|*.*||"},
        {ID_EXPORT_DXF, "Export to DXF", "DXF Files (*.dxf)|*.dxf|All Files (*.*)|*.*||"},
        {ID_EXPORT_STL, "Export to STL", "STL Files (*.stl)|*.stl|All Files (*.*)|*.*||"},
        {ID_EXPORT_POINT_CLOUD, "Export to Point Cloud",
         "Point Cloud Files (*.txt)|*.txt|All Files (*.*)|*.*||"},
        {ID_EXPORT_IGES_CURVES, "Export to IGES Curves",
         "IGES Files (*.igs)|*.igs|All Files (*.*)|*.*||"},
        {ID_EXPORT_DXF_POLYLINE, "Export to DXF Polylines",
         "DXF Files (*.dxf)|*.dxf|All Files (*.*)|*.*||"},
        {ID_EXPORT_XVL, "Export to XVL", "XVL Files (*.xv3)|*.xv3|All Files (*.*)|*.*||"},
    };
    // For each command, its table entry must exist and its title and filter must match the English
    // texts; the filter ends with a double bar.
    for (const auto& c : cases) {
        const tagEXPORT_COMMAND* command = FindExportCommand(c.id);
        ASSERT_NE(command, nullptr) << c.id;
        EXPECT_EQ(ExportDialogTitle(c.id), c.title);
        EXPECT_EQ(ExportFilter(command->nFilterID), c.filter) << c.id;
    }
    // 33007 has no export command, so the lookup answers null.
    EXPECT_EQ(FindExportCommand(33007), nullptr);
}

TEST(ExportCommands, ProposedNameIsTheTitlesBaseNameWithTheExtension) {
    // Only the text after the last dot is replaced, a title without a dot gets the extension
    // appended, and a path keeps only its base name.
    EXPECT_EQ(ProposedExportName("scan.vkj", "dxf"), "scan.dxf");
    EXPECT_EQ(ProposedExportName("Untitled", "stl"), "Untitled.stl");
    EXPECT_EQ(ProposedExportName("part.final.vkj", "igs"), "part.final.igs");
    EXPECT_EQ(ProposedExportName("/home/u/scan.vek", "txt"), "scan.txt");
}

TEST(ExportCommands, ProposedPathLiesBesideTheDocumentsFile) {
    // A saved path keeps its folder. An empty or null path proposes the bare name.
    EXPECT_EQ(ProposedExportPath("/home/u/scans/scan.vkj", "scan.vkj", "stl"),
              "/home/u/scans/scan.stl");
    EXPECT_EQ(ProposedExportPath("/scan.vek", "scan.vek", "dxf"), "/scan.dxf");
    EXPECT_EQ(ProposedExportPath("", "Untitled", "stl"), "Untitled.stl") << "never saved";
    EXPECT_EQ(ProposedExportPath(nullptr, "Untitled", "stl"), "Untitled.stl");
}

TEST(ExportCommands, UntitledDocumentProposesUntitled) {
    SetResourceLanguage("en");
    CTestDocumentHost host;
    CSkavoDoc doc;
    // A new document's English title is Untitled, so the extension is appended.
    doc.OnNewDocument();
    EXPECT_EQ(ProposedExportName(doc.GetTitle(), "dxf"), "Untitled.dxf");
}

class ExportCommandFiles : public ::testing::Test {
protected:
    // Each test starts from a new English document titled scan.vkj and adds the data its export
    // needs.
    ExportCommandFiles() {
        SetResourceLanguage("en");
        doc.OnNewDocument();
        doc.SetTitle("scan.vkj");
    }
    std::string Write(UINT id, const std::string& name, const tagEXPORT_OPTIONS& options = {}) {
        const std::string path = folder / name;
        // A failed write prints the last message-box text, which holds the reason the user would
        // see.
        EXPECT_TRUE(WriteExport(doc, id, path.c_str(), options, nullptr))
            << id << ": " << boxes.LastText();
        return path;
    }

    OutputFolder folder;
    ScriptedMessageBox boxes;
    CTestDocumentHost host;
    CSkavoDoc doc;
};

TEST_F(ExportCommandFiles, DxfAndPolylinesAreReadByEzdxf) {
    // Each reader check skips, rather than fails, when its external reader is not installed.
    if (!PythonModuleExists("ezdxf", folder))
        GTEST_SKIP() << "python3-ezdxf is not installed: DXF not checked";
    AddLineScan(doc);
    // The polyline export reads a line scan; the 3DFACE export below needs a mesh in mesh mode.
    const std::string polylines = Write(ID_EXPORT_DXF_POLYLINE, "lines.dxf");
    // Paths are wrapped in single quotes for the shell, so folders with spaces still work.
    ReaderRun run = RunReader(std::string(DEBIAN_PYTHON) + " '" + ReaderScript("read_dxf.py") +
                                  "' '" + polylines + "'",
                              folder);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("POLYLINE"), std::string::npos) << run.output;

    AddMeshInMeshMode(doc);
    const std::string faces = Write(ID_EXPORT_DXF, "faces.dxf");
    run = RunReader(std::string(DEBIAN_PYTHON) + " '" + ReaderScript("read_dxf.py") + "' '" +
                        faces + "'",
                    folder);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("3DFACE faces"), std::string::npos) << run.output;
}

TEST_F(ExportCommandFiles, StlOfBothVariantsIsReadByAdmesh) {
    if (!ProgramExists("/usr/bin/admesh"))
        GTEST_SKIP() << "admesh is not installed: STL not checked";
    AddMeshInMeshMode(doc);
    // Text and binary STL alike must show the mesh's 4 facets in admesh's report.
    for (BOOL binary : {FALSE, TRUE}) {
        tagEXPORT_OPTIONS options;
        options.bBinaryStl = binary;
        const std::string path = Write(ID_EXPORT_STL, binary ? "b.stl" : "t.stl", options);
        const ReaderRun run = RunReader("/usr/bin/admesh '" + path + "'", folder);
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_NE(run.output.find("Number of facets                 :     4"), std::string::npos)
            << run.output;
    }
}

TEST_F(ExportCommandFiles, PointCloudOfEverySeparatorIsReadBack) {
    if (!PythonModuleExists("numpy", folder))
        GTEST_SKIP() << "python3-numpy is not installed: point clouds not checked";
    AddMeshInMeshMode(doc);
    const char* names[] = {"comma", "space", "tab"};
    // The delimiter index 0, 1 or 2 matches names[], so the reader is told which separator to
    // expect.
    for (int delimiter = 0; delimiter < 3; ++delimiter) {
        tagEXPORT_OPTIONS options;
        options.nDelimiter = delimiter;
        const std::string path = Write(ID_EXPORT_POINT_CLOUD, "cloud.txt", options);
        const ReaderRun run =
            RunReader(std::string(DEBIAN_PYTHON) + " '" + ReaderScript("read_point_cloud.py") +
                          "' '" + path + "' " + names[delimiter],
                      folder);
        EXPECT_EQ(run.status, 0) << run.output;
        // The reader's first output line must be "6 3" for every separator.
        EXPECT_EQ(run.output.substr(0, 4), "6 3\n") << names[delimiter] << run.output;
    }
}

TEST_F(ExportCommandFiles, IgesCurvesAreReadByOcct) {
    if (!ProgramExists("/usr/bin/occt-draw"))
        GTEST_SKIP() << "occt-draw is not installed: IGES not checked";
    AddLineScan(doc);
    const std::string path = Write(ID_EXPORT_IGES_CURVES, "rows.igs");
    const std::string script = folder / "read.tcl";
    // A Draw script is written beside the export: it loads the IGES file, prints its shape counts
    // and exits; an EDGE entry in the output shows curves were read.
    std::ofstream(script) << "pload ALL\nigesbrep {" << path << "} shape *\n"
                          << "puts [nbshapes shape]\nexit\n";
    const ReaderRun run = RunReader("/usr/bin/occt-draw -b -f '" + script + "'", folder);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("EDGE"), std::string::npos) << run.output;
}

TEST_F(ExportCommandFiles, VekOfBothVariantsOpensAsADocument) {
    // VEK needs no external reader: each variant is reopened as a document and must hold its one
    // plane scan.
    AddPlaneScan(doc);
    for (BOOL binary : {FALSE, TRUE}) {
        tagEXPORT_OPTIONS options;
        options.bBinaryVek = binary;
        const std::string path = Write(ID_EXPORT_VEK, binary ? "b.vek" : "t.vek", options);
        CSkavoDoc reopened;
        ASSERT_TRUE(reopened.OnOpenDocument(path.c_str())) << boxes.LastText();
        EXPECT_EQ(reopened.GetObjectCount(), 1) << binary;
    }
}

TEST_F(ExportCommandFiles, XvlSaysTheConverterIsMissingAndLeavesNoFile) {
    AddMeshInMeshMode(doc);
    const std::string path = folder / "model.xv3";
    tagEXPORT_OPTIONS options;
    // XVL export fails with exactly one message and leaves no file at the path.
    EXPECT_FALSE(WriteExport(doc, ID_EXPORT_XVL, path.c_str(), options, nullptr));
    EXPECT_EQ(boxes.Calls().size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(path));

    // The command asks first, before any of its dialogs.
    boxes.Clear();
    // CheckXvlConverter on its own also shows exactly one message, so the command can stop before
    // opening any dialog.
    EXPECT_FALSE(CheckXvlConverter());
    ASSERT_EQ(boxes.Calls().size(), 1u);
}

} // namespace
