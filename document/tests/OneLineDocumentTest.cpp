// Documents whose surfaces hold one scan line, and so no facet: a scan log
// cut right after its first line, and a scan of two surfaces whose second
// got one line. What they hold goes into a project and into both variants
// of the scan-data stream, and each file opens again with the same points
// and without a word.
#include "document/stream/VekFileIO.h"
#include "document/stream/VekLogFileIO.h"
#include "document/tests/MemoryStream.h"
#include "document/tests/OpenMessages.h"
#include "document/tests/ScanRows.h"
#include "document/tests/SkavoDocTestSupport.h"
#include "document/tests/StreamTestSupport.h"
#include "model/objects/ObjComplex.h"
#include "model/tests/SurfaceFixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// "Data cannot be saved ...": the scan-data export of a document without a facet.
const char* const NOTHING_TO_SAVE = "Data cannot be saved.";

// A plane whose area holds 5 points per line, 40 steps apart, with the given
// number of lines fed through the scan intake.
std::unique_ptr<C3DRectObject> PlaneOfLines(int lines, int y0 = 0) {
    auto plane = NewSurface();
    SetArea(*plane, 0, y0, 160, y0 + 80, 40);
    FillGrid(*plane, 0, y0, 5, lines, 40, [](int x, int y) { return 400 + x / 4 + y / 8; });
    return plane;
}

class OneLineDocument : public ::testing::Test {
protected:
    OneLineDocument() { doc.OnNewDocument(); }

    // The rows of every object of the document.
    static std::vector<std::vector<std::string>> Rows(CSkavoDoc& d) {
        std::vector<std::vector<std::string>> rows;
        for (INT_PTR i = 0; i < d.m_pObjects->GetSize(); ++i)
            rows.push_back(ScanRows(*d.m_pObjects->GetAt(i)));
        return rows;
    }

    // The document's objects written by the scan-data writer into a file.
    std::string WriteStream(CSkavoDoc& d, BOOL binary, const std::string& name) {
        MemoryWriter writer;
        ScanStreamSettings settings = SampleSettings();
        CVekFileIO stream(&writer.io(), &settings, nullptr);
        std::vector<C3DObject*> objects;
        for (INT_PTR i = 0; i < d.m_pObjects->GetSize(); ++i)
            objects.push_back(d.m_pObjects->GetAt(i));
        EXPECT_TRUE(stream.Save(objects, binary, TRUE, FALSE, FALSE, STREAM_CURRENT_VERSION));
        const std::string path = folder.Path(name);
        WriteBytes(path, writer.Bytes());
        return path;
    }

    // The document saved as a project, then that project, a text stream and
    // a binary stream of its objects opened: each with the same rows, names
    // and no message.
    void ExpectSavedAndReopenedAlike(CSkavoDoc& d) {
        const std::string project = folder.Path("saved.vkj");
        ASSERT_TRUE(d.DoSave(project.c_str()));
        const std::string paths[] = {project, WriteStream(d, FALSE, "text.vek"),
                                     WriteStream(d, TRUE, "binary.vek")};
        for (const std::string& path : paths) {
            SCOPED_TRACE(path);
            boxes.Clear();
            CSkavoDoc reopened;
            ASSERT_TRUE(reopened.OpenDocumentFile(path.c_str()));
            EXPECT_TRUE(boxes.Calls().empty());
            EXPECT_EQ(Rows(reopened), Rows(d));
            ASSERT_EQ(reopened.GetObjectCount(), d.GetObjectCount());
            for (INT_PTR i = 0; i < d.m_pObjects->GetSize(); ++i) {
                EXPECT_STREQ(reopened.m_pObjects->GetAt(i)->GetName(),
                             d.m_pObjects->GetAt(i)->GetName());
            }
        }
    }

    CDocTestFolder folder;
    ScriptedMessageBox boxes;
    CTestDocumentHost host;
    CSkavoDoc doc;
};

TEST_F(OneLineDocument, ALogCutAfterItsFirstLineKeepsItThroughEverySave) {
    const auto scanned = PlaneOfLines(1);
    const std::string log = folder.Path("Skavo Latest Log.COM1.vkl");
    {
        CVekLogFileIO writer;
        writer.Open(SampleSettings(), log.c_str());
        writer.GetStreamWriter()->WriteAsciiHeader();
        writer.BeginObject(scanned.get());
        writer.BeginRow();
        const CVertexArray& row = *scanned->m_grid[0];
        for (INT_PTR i = 0; i < row.GetSize(); ++i)
            writer.WritePoint(row[i].m_ptRaw.x, row[i].m_ptRaw.y, row[i].m_ptRaw.z, TRUE);
        writer.Close();
    }
    ASSERT_TRUE(doc.OpenDocumentFile(log.c_str()));
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.LastText(), ENDED_EARLY);
    ASSERT_EQ(doc.GetObjectCount(), 1);
    const C3DObject& line = *doc.m_pObjects->GetAt(0);
    ASSERT_EQ(line.m_grid.GetSize(), 1);
    EXPECT_EQ(AsSurface(&line)->m_facets.GetSize(), 0);
    // No facet, yet every point as measured.
    EXPECT_EQ(Rows(doc), std::vector<std::vector<std::string>>{ScanRows(*scanned)});
    ASSERT_NO_FATAL_FAILURE(ExpectSavedAndReopenedAlike(doc));

    // The scan-data export wants a facet: it says so and writes nothing.
    boxes.Clear();
    const std::string exported = folder.Path("exported.vek");
    EXPECT_FALSE(doc.ExportVek(exported.c_str(), FALSE, FALSE, TRUE, nullptr, nullptr,
                               STREAM_CURRENT_VERSION));
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(std::string(boxes.LastText()).rfind(NOTHING_TO_SAVE, 0), 0u) << boxes.LastText();
}

TEST_F(OneLineDocument, ASecondSurfaceOfOneLineIsKeptBesideAMeshedOne) {
    auto meshed = PlaneOfLines(3);
    meshed->SetName("Surface-1");
    meshed->CreatePolyMesh(FALSE, nullptr, nullptr);
    auto line = PlaneOfLines(1, 200);
    line->SetName("Surface-2");
    doc.m_pObjects->Add(meshed.release());
    doc.m_pObjects->Add(line.release());
    ASSERT_TRUE(doc.RebuildDisplayData(TRUE));
    ASSERT_EQ(AsSurface(doc.m_pObjects->GetAt(1))->m_facets.GetSize(), 0);
    ASSERT_NO_FATAL_FAILURE(ExpectSavedAndReopenedAlike(doc));

    // The scan-data export writes both, in either variant.
    for (const BOOL binary : {FALSE, TRUE}) {
        SCOPED_TRACE(binary ? "binary" : "text");
        const std::string exported = folder.Path("exported.vek");
        ASSERT_TRUE(doc.ExportVek(exported.c_str(), binary, FALSE, TRUE, nullptr, nullptr,
                                  STREAM_CURRENT_VERSION));
        boxes.Clear();
        CSkavoDoc reopened;
        ASSERT_TRUE(reopened.OpenDocumentFile(exported.c_str()));
        EXPECT_TRUE(boxes.Calls().empty());
        EXPECT_EQ(Rows(reopened), Rows(doc));
    }
}

} // namespace
