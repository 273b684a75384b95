// Every export written over an existing file: a write that fails or is
// cancelled leaves the old file byte for byte as it was and no temporary
// file, and a failure tells the user its cause.
#include "document/SkavoDoc.h"
#include "document/stream/ScanStreamSettings.h"
#include "document/stream/VekFileIO.h"
#include "document/tests/ExportTestSupport.h"
#include "document/tests/SkavoDocTestSupport.h"
#include "document/tests/StreamTestSupport.h"
#include "model/objects/ObjComplex.h"
#include "model/tests/TestMesh.h"
#include "platform/core/tests/WriteFaults.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

using exporttest::AddWorldRow;

// One export command of the document.
struct ExportFormat {
    // The label printed through SCOPED_TRACE, so that a failure names the format.
    const char* what;
    std::function<BOOL(CSkavoDoc&, const std::string& path, CProgress*, tagPROGRESS_TEXT*)> run;
    bool cancelable; // the format shows a progress the user may cancel
};

// Passed by address to the point-cloud exports; as a namespace-scope constant its address stays
// valid for every call of the lambdas.
const int TAB_DELIMITER = 2;

// Every format takes the same arguments, so each test runs all of them in one loop. Formats marked
// not cancelable (DXF polylines, IGES) are skipped by the cancel test.
std::vector<ExportFormat> EveryExportFormat() {
    using Doc = CSkavoDoc;
    using Path = const std::string&;
    using P = CProgress*;
    using T = tagPROGRESS_TEXT*;
    return {
        {"DXF faces",
         [](Doc& d, Path p, P pr, T t) { return d.ExportDxf(p.c_str(), FALSE, pr, t); }, true},
        {"DXF faces of the mesh",
         [](Doc& d, Path p, P pr, T t) { return d.ExportDxf(p.c_str(), TRUE, pr, t); }, true},
        {"DXF polylines",
         [](Doc& d, Path p, P pr, T t) { return d.ExportDxfPolyline(p.c_str(), pr, t); }, false},
        {"STL text",
         [](Doc& d, Path p, P pr, T t) { return d.ExportStl(p.c_str(), FALSE, FALSE, pr, t); },
         true},
        {"STL binary",
         [](Doc& d, Path p, P pr, T t) { return d.ExportStl(p.c_str(), TRUE, FALSE, pr, t); },
         true},
        {"STL of the mesh",
         [](Doc& d, Path p, P pr, T t) { return d.ExportStl(p.c_str(), TRUE, TRUE, pr, t); }, true},
        {"point cloud",
         [](Doc& d, Path p, P pr, T t) {
             return d.ExportPointCloud(p.c_str(), &TAB_DELIMITER, FALSE, pr, t);
         },
         true},
        {"point cloud of the mesh",
         [](Doc& d, Path p, P pr, T t) {
             return d.ExportPointCloud(p.c_str(), &TAB_DELIMITER, TRUE, pr, t);
         },
         true},
        {"TRX3D", [](Doc& d, Path p, P pr, T t) { return d.ExportTrx3D(p.c_str(), FALSE, pr, t); },
         true},
        {"TRX3D of the mesh",
         [](Doc& d, Path p, P pr, T t) { return d.ExportTrx3D(p.c_str(), TRUE, pr, t); }, true},
        {"IGES curves",
         [](Doc& d, Path p, P pr, T t) { return d.ExportIgesCurve(p.c_str(), pr, t); }, false},
        {"scan data, text",
         [](Doc& d, Path p, P pr, T t) {
             return d.ExportVek(p.c_str(), FALSE, FALSE, TRUE, pr, t, STREAM_CURRENT_VERSION);
         },
         true},
        {"scan data, binary",
         [](Doc& d, Path p, P pr, T t) {
             return d.ExportVek(p.c_str(), TRUE, FALSE, TRUE, pr, t, STREAM_CURRENT_VERSION);
         },
         true},
        {"scan data of the mesh",
         [](Doc& d, Path p, P pr, T t) {
             return d.ExportVek(p.c_str(), TRUE, TRUE, TRUE, pr, t, STREAM_CURRENT_VERSION);
         },
         true},
    };
}

long EntryCount(const std::string& folder) {
    // directory_iterator leaves out "." and "..", so this counts only real entries; a leftover
    // temporary file would raise the count above 1.
    return std::distance(std::filesystem::directory_iterator(folder),
                         std::filesystem::directory_iterator());
}

class ExportOverExistingFile : public ::testing::Test {
protected:
    ExportOverExistingFile() {
        doc.OnNewDocument();
        // A surface, a line scan and a polygon mesh: something for every format.
        doc.m_pObjects->Add(SamplePlane().release());
        auto* line = new C3DLineObject;
        line->Reset();
        AddWorldRow(*line, {{1, 2, 3}, {4, 5, 6}, {7, 5, 6}});
        doc.m_pObjects->Add(line);
        // The mesh is assigned directly to m_pPolyMesh instead of being added to the object list.
        auto* mesh = new CTestMesh;
        mesh->MakeQuads(2);
        doc.m_pObjects->m_pPolyMesh = mesh;
    }

    ScriptedMessageBox boxes;
    CTestDocumentHost host;
    CSkavoDoc doc;
};

TEST_F(ExportOverExistingFile, AFailedExportSaysWhyAndKeepsTheOldFile) {
    const std::string before = "the bytes of an earlier file\r\n";
    for (const ExportFormat& format : EveryExportFormat()) {
        for (const WriteFault& fault : WriteFaults()) {
            SCOPED_TRACE(std::string(format.what) + ", " + fault.what);
            FaultyFolder folder;
            if (!fault.PossibleIn(folder))
                continue;
            // The format writes this document where nothing fails.
            ASSERT_EQ(format.run(doc, folder.Path("whole"), nullptr, nullptr), 1);
            std::filesystem::remove(folder.Path("whole"));

            const std::string old = folder.Path("old");
            WriteBytes(old, before);
            // Messages from the clean run are cleared so that exactly one box is expected for the
            // faulty run.
            boxes.Clear();
            {
                // The fault is held only within this block, so checking the old file and counting
                // the folder below happen after the arranged fault is released.
                const ArrangedWrite write = fault.arrange(folder, old);
                EXPECT_EQ(format.run(doc, write.path, nullptr, nullptr), 0);
                ASSERT_EQ(boxes.Calls().size(), 1u);
                EXPECT_EQ(boxes.LastText(), FileErrorMessage(fault.cause, write.path).c_str());
            }
            EXPECT_EQ(ReadBytes(old), before);
            // Only the old file remains in the folder: no temporary file of the export is left.
            EXPECT_EQ(EntryCount(folder.Root()), 1);
        }
    }
}

TEST_F(ExportOverExistingFile, ACancelledExportKeepsTheOldFileSilently) {
    const std::string before = "the bytes of an earlier file\r\n";
    exporttest::OutputFolder folder;
    for (const ExportFormat& format : EveryExportFormat()) {
        if (!format.cancelable)
            continue;
        SCOPED_TRACE(format.what);
        // One old file serves every format, since each cancelled export must leave it unchanged
        // for the next.
        const std::string old = folder / "old";
        WriteBytes(old, before);
        tagPROGRESS_TEXT text = exporttest::CancelableText();
        // The clock always returns 0, so the progress timing is fixed.
        CProgress progress(new exporttest::CancellingDisplay(1), [] { return DWORD{0}; });
        EXPECT_EQ(format.run(doc, old, &progress, &text), 0);
        EXPECT_TRUE(boxes.Calls().empty());
        EXPECT_EQ(ReadBytes(old), before);
        // A cancel gives 0 with no message box, and neither changes the old file nor leaves
        // another entry.
        EXPECT_EQ(EntryCount(folder.path().string()), 1);
    }
}

TEST_F(ExportOverExistingFile, AnIgesExportFailingInsideItsCurvesKeepsTheOldFile) {
    // A row long enough that the curves' lines fill the export's buffer: the
    // write fails while the writer is in the middle of them and reports it itself.
    auto* line = new C3DLineObject;
    line->Reset();
    auto* row = new CVertexArray;
    // 6000 points make one very long curve; the file must exceed 3 << 19 = 1 572 864 bytes, enough
    // that the write fails while the curves' lines are being written.
    for (int i = 0; i < 6000; ++i) {
        CVertex vertex;
        vertex.m_vWorld = {0.125f * static_cast<float>(i), 0.5f * static_cast<float>(i % 7), 3.0f};
        row->Add(vertex);
    }
    line->m_grid.Add(row);
    doc.m_pObjects->Add(line);
    exporttest::OutputFolder roomy;
    // The same document is first written to a folder with room, to show that it exports and to
    // measure the size.
    ASSERT_EQ(doc.ExportIgesCurve((roomy / "whole.igs").c_str(), nullptr, nullptr), 1);
    ASSERT_GT(ReadBytes(roomy / "whole.igs").size(), size_t{3} << 19);
    FaultyFolder folder;
    const std::string old = folder.Path("old.igs");
    const std::string before = "the bytes of an earlier file\r\n";
    WriteBytes(old, before);
    {
        // The folder stays full for as long as this value lives, that is, only during the export
        // below.
        const FaultyFolder::Fault full = folder.Fill();
        EXPECT_EQ(doc.ExportIgesCurve(old.c_str(), nullptr, nullptr), 0);
    }
    ASSERT_EQ(boxes.Calls().size(), 1u);
    // Even a failure inside the curves gives exactly one disk-full message naming the old path,
    // and the old bytes survive.
    EXPECT_EQ(boxes.LastText(), FileErrorMessage(CFileException::diskFull, old).c_str());
    EXPECT_EQ(ReadBytes(old), before);
    EXPECT_EQ(EntryCount(folder.Root()), 1);
}

} // namespace
