// The document's undo steps: the manager bound at every new document, the
// pushes with the busy view, Undo and Redo, and rename steps.
#include "UndoDocumentFixture.h"
#include "document/undo/UndoParam.h"

#include <cstring>
#include <fstream>
#include <vector>

namespace {

using UndoDocumentTest = UndoDocumentFixture;

// A leftover file with the undo signature is planted first; DeleteContents must take the
// preference's maximum of 2 and delete that file.
TEST_F(UndoDocumentTest, ANewDocumentBindsTheUndoManagerAndRemovesLeftoverUndoFiles) {
    std::ofstream(temp.PathOf("SKV0B01.tmp"), std::ios::binary)
        << std::string("Skavo UNDO\0rest", 15);
    host.m_pref.m_nUndoMaxCount = 2;
    doc.DeleteContents();
    EXPECT_EQ(doc.m_undo.GetMaxCount(), 2);
    EXPECT_EQ(FileSizeOf(temp.PathOf("SKV0B01.tmp")), -1);
    Objects().Add(NewMeshedSurface("A", 0, 0, 3, 3));
    // Three pushes under a maximum of 2 keep two steps, and each push sets the view busy and then
    // clears it, giving three TRUE, FALSE pairs.
    for (int i = 0; i < 3; ++i) {
        doc.PushUndoSnapshot();
    }
    EXPECT_EQ(doc.m_undo.GetCount(), 2);
    EXPECT_EQ(view.busyChanges, (std::vector<BOOL>{TRUE, FALSE, TRUE, FALSE, TRUE, FALSE}));
    // Lowering the maximum trims the kept steps at once.
    doc.SetUndoMaxCount(1);
    EXPECT_EQ(doc.m_undo.GetCount(), 1);
    // A new document forgets the steps of the old one and their files.
    doc.DeleteContents();
    EXPECT_EQ(doc.m_undo.GetCount(), 0);
    EXPECT_TRUE(temp.UndoFiles().empty());
}

TEST_F(UndoDocumentTest, UndoAndRedoWorkOnTheNewContainerAndTellTheViews) {
    doc.DeleteContents(); // the container is a new one
    view.hints.clear();
    Objects().Add(NewMeshedSurface("A", 0, 0, 3, 3));
    doc.Redo(); // nothing to redo
    doc.Undo(); // nothing to undo
    EXPECT_TRUE(view.hints.empty());
    // Undo restores the old name and sends exactly one rebuild-display hint; Redo brings the
    // changed name back.
    doc.PushUndoSnapshot();
    Objects()[0]->SetName("changed");
    doc.Undo();
    EXPECT_STREQ(Objects()[0]->GetName(), "A");
    EXPECT_EQ(view.hints, std::vector<LPARAM>{HINT_REBUILD_DISPLAY});
    doc.Redo();
    EXPECT_STREQ(Objects()[0]->GetName(), "changed");
}

TEST_F(UndoDocumentTest, AFailedPushDestroysTheStepAndEndsTheBusyState) {
    Objects().Add(NewMeshedSurface("A", 0, 0, 3, 3));
    // With TMPDIR at /proc/self, no undo file can be written, so the push throws a file exception,
    // which the test deletes.
    ScopedEnv unusable({{"TMPDIR", "/proc/self"}});
    bool threw = false;
    try {
        doc.PushUndoInsScan(new CUndoParam_InsScan);
    } catch (CFileException* e) {
        threw = true;
        e->Delete();
    }
    // No step is kept, and the busy state still ends with FALSE.
    EXPECT_TRUE(threw);
    EXPECT_EQ(doc.m_undo.GetCount(), 0);
    EXPECT_EQ(view.busyChanges, (std::vector<BOOL>{TRUE, FALSE}));
}

TEST_F(UndoDocumentTest, ARenameStepKeepsNamesAndItsUndoOnlyRefreshesTheScanList) {
    Objects().Add(NewMeshedSurface("A", 0, 0, 3, 3));
    Objects().Add(NewMeshedSurface("B", 100, 0, 3, 3));
    // A rename step records the object pointer with its old name and group. Unlike a snapshot
    // push, it does not set the view busy, and its undo sends only a scan-list refresh hint.
    tagChangeNameData names;
    names.pObject = Objects()[1];
    std::strcpy(names.szName, "B");
    std::strcpy(names.szGroup, "");
    doc.PushUndoChangeObjName({names});
    EXPECT_TRUE(view.busyChanges.empty());
    Objects()[1]->SetName("Renamed");
    doc.Undo();
    EXPECT_STREQ(Objects()[1]->GetName(), "B");
    EXPECT_EQ(view.hints, std::vector<LPARAM>{HINT_REFRESH_SCAN_LIST});

    // An object the document does not hold is refused; the steps stay.
    C3DRectObject* stranger = NewMeshedSurface("S", 0, 0, 3, 3);
    names.pObject = stranger;
    bool refused = false;
    try {
        doc.PushUndoChangeObjName({names});
    } catch (CArchiveException* e) {
        refused = true;
        e->Delete();
    }
    // The refused push leaves the undone rename as the single step, at redo index 0.
    EXPECT_TRUE(refused);
    EXPECT_EQ(doc.m_undo.GetCount(), 1);
    EXPECT_EQ(doc.m_undo.GetRedo(), 0);
    // The document never took the stranger, so the test deletes it.
    delete stranger;
}

// A replace step records 0 when the document has no mesh and 1 when it has one, and only the
// second gets a file.
TEST_F(UndoDocumentTest, MeshStepsOfTheDocumentRecordWhetherAMeshWasThere) {
    doc.PushUndoReplacePolyMesh();
    AddMesh(3);
    doc.PushUndoReplacePolyMesh();
    ASSERT_EQ(doc.m_undo.GetCount(), 2);
    EXPECT_EQ(doc.m_undo.GetCell(0)->GetParam<CUndoParam_ReplacePolyMesh>().GetAt(0), 0);
    EXPECT_EQ(doc.m_undo.GetCell(1)->GetParam<CUndoParam_ReplacePolyMesh>().GetAt(0), 1);
    EXPECT_TRUE(doc.m_undo.GetCell(0)->m_strPath.IsEmpty());
    EXPECT_FALSE(doc.m_undo.GetCell(1)->m_strPath.IsEmpty());
    // After the delete step the mesh is removed by hand; Undo must bring back the three-vertex
    // mesh.
    doc.PushUndoDeletePolyMesh();
    delete Objects().m_pPolyMesh;
    Objects().m_pPolyMesh = nullptr;
    doc.Undo();
    ASSERT_TRUE(doc.HasPolyMesh());
    EXPECT_EQ(Objects().m_pPolyMesh->m_vertices.GetSize(), 3);
}

} // namespace
