// The undo manager: the step list under its maximum, undo and redo of each
// step kind through the undo files, the view hints, failures that leave the
// document as it was, and the clean-up of leftover undo files and of the
// folders of other copies of the program that have ended.
#include "document/undo/UndoMgr.h"
#include "UndoTestSupport.h"
#include "document/export/ExportHandOver.h"
#include "document/tests/HandOverCopy.h"
#include "document/undo/UndoParam.h"
#include "model/tests/ScanBlocks.h"
#include "platform/core/Exceptions.h"
#include "platform/core/ScriptedMessageBox.h"
#include "platform/core/files/TempFiles.h"
#include "platform/core/tests/ProcessEnd.h"
#include "platform/core/tests/TempFilesCopy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

class UndoMgrTest : public ::testing::Test {
protected:
    ScopedUndoTempFolder temp;
    ScopedTestObjectMaker maker;
    C3DObjComplex objects;
    CRecordingUndoHost host{objects};
    CUndoMgr undo{-1};

    void SetUp() override {
        undo.Init(&host, &objects);
        undo.SetMaxCount(5);
    }
    void PushSnapshot() { undo.Push(new CUndoStackCell(UNDO_SNAPSHOT)); }
    // The paths of the steps, oldest first.
    std::vector<std::string> StepPaths() const {
        std::vector<std::string> paths;
        for (INT_PTR i = 0; i < undo.GetCount(); ++i) {
            paths.emplace_back(undo.GetCell(i)->m_strPath.GetString());
        }
        return paths;
    }
    C3DRectObject* Surface(INT_PTR index) { return static_cast<C3DRectObject*>(objects[index]); }
};

TEST_F(UndoMgrTest, TheSixthPushOverMaximumFiveDropsTheOldestStepAndItsFile) {
    objects.Add(NewMeshedSurface("A", 0, 0, 3, 3));
    for (int i = 0; i < 5; ++i) {
        PushSnapshot();
    }
    EXPECT_EQ(undo.GetCur(), 4);
    const std::string oldest = StepPaths().front();
    EXPECT_GT(FileSizeOf(oldest), 0);
    PushSnapshot();
    EXPECT_EQ(undo.GetCur(), 4);
    EXPECT_EQ(undo.GetCount(), 5);
    EXPECT_EQ(FileSizeOf(oldest), -1);
    EXPECT_EQ(temp.UndoFiles().size(), 5u);
    for (const std::string& path : StepPaths()) {
        EXPECT_GT(FileSizeOf(path), 0) << path;
    }
}

TEST_F(UndoMgrTest, MaximumZeroKeepsNoStepAndNoFile) {
    undo.SetMaxCount(0);
    PushSnapshot();
    EXPECT_EQ(undo.GetCur(), -1);
    EXPECT_EQ(undo.GetCount(), 0);
    EXPECT_TRUE(temp.UndoFiles().empty());
}

TEST_F(UndoMgrTest, SetMaxCountKeepsTheStepsNearestTheCurrentState) {
    struct Case {
        int undos; // undone of five pushed steps
        int max;
        int keptFirst; // index of the first kept step among the five
        int cur, redo;
    };
    const Case cases[] = {
        {2, 2, 2, 0, 1},   // U0 U1 U2 R3 R4 -> U2 R3
        {2, 4, 0, 2, 3},   // the farthest redo step goes
        {0, 2, 3, 1, -1},  // the two newest undo steps stay
        {2, 1, 3, -1, 0},  // only the next redo step
        {2, 0, 5, -1, -1}, // nothing
        {2, 5, 0, 2, 3},   // nothing to trim
    };
    for (const Case& c : cases) {
        C3DObjComplex list;
        CRecordingUndoHost listHost(list);
        CUndoMgr manager(5);
        manager.Init(&listHost, &list);
        list.Add(NewMeshedSurface("A", 0, 0, 3, 3));
        for (int i = 0; i < 5; ++i) {
            manager.Push(new CUndoStackCell(UNDO_SNAPSHOT));
        }
        for (int i = 0; i < c.undos; ++i) {
            manager.Undo();
        }
        std::vector<const CUndoStackCell*> before;
        for (INT_PTR i = 0; i < manager.GetCount(); ++i) {
            before.push_back(manager.GetCell(i));
        }
        manager.SetMaxCount(c.max);
        const int kept = std::min(c.max, 5 - c.keptFirst);
        ASSERT_EQ(manager.GetCount(), kept) << c.max;
        for (int i = 0; i < kept; ++i) {
            EXPECT_EQ(manager.GetCell(i), before[static_cast<size_t>(c.keptFirst + i)]) << c.max;
        }
        EXPECT_EQ(manager.GetCur(), c.cur) << c.max;
        EXPECT_EQ(manager.GetRedo(), c.redo) << c.max;
    }
}

TEST_F(UndoMgrTest, APushAfterUndoDestroysTheRedoStepAndItsFile) {
    objects.Add(NewMeshedSurface("A", 0, 0, 3, 3));
    PushSnapshot();
    PushSnapshot();
    undo.Undo();
    ASSERT_EQ(undo.GetRedo(), 1);
    const std::string redoFile = StepPaths().back();
    EXPECT_GT(FileSizeOf(redoFile), 0);
    PushSnapshot();
    EXPECT_EQ(undo.GetRedo(), -1);
    EXPECT_EQ(undo.GetCur(), 1);
    // Temporary names come from the clock: the new step may take the name
    // the redo step's file had, in which case the file is the new one.
    const std::vector<std::string> steps = StepPaths();
    if (std::find(steps.begin(), steps.end(), redoFile) == steps.end()) {
        EXPECT_EQ(FileSizeOf(redoFile), -1);
    }
    EXPECT_EQ(temp.UndoFiles().size(), 2u);
}

TEST_F(UndoMgrTest, DiscardLastDropsOnlyTheNewestUndoStepWithoutRedo) {
    objects.Add(NewMeshedSurface("A", 0, 0, 3, 3));
    PushSnapshot();
    PushSnapshot();
    const std::string newest = StepPaths().back();
    undo.DiscardLast();
    EXPECT_EQ(undo.GetCur(), 0);
    EXPECT_EQ(FileSizeOf(newest), -1);
    undo.Undo();
    undo.DiscardLast(); // a redo step exists: nothing happens
    EXPECT_EQ(undo.GetCount(), 1);
    EXPECT_EQ(undo.GetRedo(), 0);
}

TEST_F(UndoMgrTest, SnapshotUndoBringsTheObjectsBackAndRedoTheChange) {
    objects.Add(NewMeshedSurface("A", 0, 0, 3, 3, 5));
    PushSnapshot();
    // The change: new heights and a new name.
    Surface(0)->m_grid[1]->ElementAt(1).m_ptRaw.z = 99;
    Surface(0)->SetName("changed");
    undo.Undo();
    ASSERT_EQ(objects.GetSize(), 1);
    EXPECT_STREQ(objects[0]->GetName(), "A");
    EXPECT_EQ(Surface(0)->m_grid[1]->GetAt(1).m_ptRaw.z, 5);
    // World positions follow the raw values again.
    EXPECT_FLOAT_EQ(Surface(0)->m_grid[1]->GetAt(1).m_vWorld.z,
                    Surface(0)->m_grid[0]->GetAt(0).m_vWorld.z);
    EXPECT_EQ(Surface(0)->m_facets.GetSize(), 4); // 2 by 2 quadrilaterals
    EXPECT_EQ(host.hints, std::vector<long>{1});
    EXPECT_EQ(undo.GetCur(), -1);
    EXPECT_EQ(undo.GetRedo(), 0);
    EXPECT_EQ(undo.GetCell(0)->m_nType, UNDO_SNAPSHOT);

    undo.Redo();
    EXPECT_STREQ(objects[0]->GetName(), "changed");
    EXPECT_EQ(Surface(0)->m_grid[1]->GetAt(1).m_ptRaw.z, 99);
    EXPECT_EQ(undo.GetCur(), 0);
    EXPECT_EQ(undo.GetRedo(), -1);
    EXPECT_EQ(temp.UndoFiles().size(), 1u);
}

TEST_F(UndoMgrTest, UndoOfAScanGivesAnInsScanWhoseFileHoldsTheObjectsAndRedoCutsAgain) {
    C3DRectObject* parent = NewMeshedSurface("P", 0, 0, 11, 11);
    objects.Add(parent);
    const INT_PTR fullFacets = parent->m_facets.GetSize();
    C3DRectObject* child = NewMeshedSurface("C", 30, 30, 4, 4, 7);
    AttachSubScan(objects, parent, child);
    objects.Add(NewMeshedSurface("Q", 200, 0, 3, 3));
    const INT_PTR cutFacets = parent->m_facets.GetSize();
    ASSERT_LT(cutFacets, fullFacets);
    ASSERT_EQ(TreeText(objects), "P C<P Q");

    // The scan added C (flat index 1) and Q (flat index 2).
    auto* records = new CUndoParam_DelScan;
    records->Add(tagDelData{1, TRUE, ""});
    records->Add(tagDelData{2, TRUE, ""});
    undo.Push(new CUndoStackCell(UNDO_DEL_SCAN, records));
    EXPECT_TRUE(undo.GetCell(0)->m_strPath.IsEmpty());

    undo.Undo();
    EXPECT_EQ(TreeText(objects), "P");
    EXPECT_EQ(parent->m_facets.GetSize(), fullFacets); // meshed again without C
    EXPECT_EQ(host.hints, (std::vector<long>{65544, 9, 6, 3}));
    const CUndoStackCell* inverse = undo.GetCell(0);
    ASSERT_EQ(inverse->m_nType, UNDO_INS_SCAN);
    const auto& insert = inverse->GetParam<CUndoParam_InsScan>();
    ASSERT_EQ(insert.GetSize(), 3);
    EXPECT_EQ(insert.GetAt(0).nIndex, 0);
    EXPECT_EQ(insert.GetAt(1).nIndex, -1);
    EXPECT_EQ(insert.GetAt(2).nIndex, -1);
    EXPECT_EQ(insert.GetAt(1).nPosition, 1);
    EXPECT_EQ(insert.GetAt(1).strGroup, CString("\x01"
                                                "0"));
    EXPECT_GT(FileSizeOf(inverse->m_strPath.GetString()), 100);

    host.hints.clear();
    undo.Redo();
    ASSERT_EQ(TreeText(objects), "P C<P Q");
    EXPECT_EQ(parent->m_facets.GetSize(), cutFacets); // C's area cut out again
    const auto* back = parent->m_subScans.front();
    EXPECT_EQ(back->m_grid[0]->GetAt(0).m_ptRaw.z, 7);
    EXPECT_EQ(host.hints, (std::vector<long>{65543, 9, 6, 3}));
    EXPECT_EQ(undo.GetCell(0)->m_nType, UNDO_DEL_SCAN);
    EXPECT_EQ(undo.GetCur(), 0);
}

TEST_F(UndoMgrTest, RenameUndoFindsItsObjectByIndexAfterASnapshotMadeNewObjects) {
    objects.Add(NewMeshedSurface("A", 0, 0, 3, 3));
    objects.Add(NewMeshedSurface("B", 100, 0, 3, 3));
    auto* names = new CUndoParam_ChangeObjName;
    tagChangeNameData record;
    record.nIndex = 1;
    std::strcpy(record.szName, "B");
    std::strcpy(record.szGroup, "Plane-1");
    names->Add(record);
    undo.Push(new CUndoStackCell(UNDO_CHANGE_OBJ_NAME, names));
    objects[1]->SetName("renamed");
    PushSnapshot();
    Surface(1)->m_grid[0]->ElementAt(0).m_ptRaw.z = 50;

    undo.Undo(); // the snapshot: every object is read back as a new one
    host.hints.clear();
    undo.Undo(); // the rename
    EXPECT_STREQ(objects[1]->GetName(), "B");
    EXPECT_STREQ(objects[1]->GetGroupName(), "Plane-1");
    EXPECT_EQ(host.hints, std::vector<long>{6});
    const auto& inverse = undo.GetCell(0)->GetParam<CUndoParam_ChangeObjName>();
    EXPECT_STREQ(inverse.GetAt(0).szName, "renamed");

    undo.Redo();
    EXPECT_STREQ(objects[1]->GetName(), "renamed");
}

TEST_F(UndoMgrTest, MeshStepsSwapTheMeshThroughTheirFiles) {
    auto* mesh = static_cast<C3DPolyMeshObject*>(MakeTestScanObject(ScanObjectClass::PolyMesh));
    mesh->Reset();
    mesh->m_vertices.SetSize(3);
    objects.m_pPolyMesh = mesh;
    objects.m_bPolyMeshMode = TRUE;
    auto* hadMesh = new CUndoParam_ReplacePolyMesh;
    hadMesh->Add(1);
    undo.Push(new CUndoStackCell(UNDO_REPLACE_POLYMESH, hadMesh));
    objects.m_pPolyMesh->m_vertices.SetSize(5);

    undo.Undo();
    ASSERT_NE(objects.m_pPolyMesh, nullptr);
    EXPECT_EQ(objects.m_pPolyMesh->m_vertices.GetSize(), 3);
    EXPECT_EQ(undo.GetCell(0)->m_nType, UNDO_DELETE_POLYMESH);
    undo.Redo();
    EXPECT_EQ(objects.m_pPolyMesh->m_vertices.GetSize(), 5);
    EXPECT_TRUE(objects.m_bPolyMeshMode);

    // A mesh made where there was none: the step has no file, undo removes it.
    undo.Push(new CUndoStackCell(UNDO_DELETE_POLYMESH));
    delete objects.m_pPolyMesh;
    objects.m_pPolyMesh = nullptr;
    objects.m_bPolyMeshMode = FALSE;
    auto* noMesh = new CUndoParam_ReplacePolyMesh;
    noMesh->Add(0);
    undo.Push(new CUndoStackCell(UNDO_REPLACE_POLYMESH, noMesh));
    EXPECT_TRUE(undo.GetCell(undo.GetCur())->m_strPath.IsEmpty());
    undo.Undo();
    undo.Undo();
    ASSERT_NE(objects.m_pPolyMesh, nullptr);
    EXPECT_EQ(objects.m_pPolyMesh->m_vertices.GetSize(), 5);
    EXPECT_TRUE(objects.m_bPolyMeshMode);
}

TEST_F(UndoMgrTest, RevertLastPutsTheOldMeshBackAndLeavesNoStep) {
    auto* mesh = static_cast<C3DPolyMeshObject*>(MakeTestScanObject(ScanObjectClass::PolyMesh));
    mesh->Reset();
    mesh->m_vertices.SetSize(3);
    objects.m_pPolyMesh = mesh;
    undo.Push(new CUndoStackCell(UNDO_REPLACE_POLYMESH, new CUndoParam_ReplacePolyMesh));
    const std::string path = StepPaths().front();
    // The failed operation had dropped the mesh.
    delete objects.m_pPolyMesh;
    objects.m_pPolyMesh = nullptr;
    undo.RevertLast();
    ASSERT_NE(objects.m_pPolyMesh, nullptr);
    EXPECT_EQ(objects.m_pPolyMesh->m_vertices.GetSize(), 3);
    EXPECT_EQ(undo.GetCount(), 0);
    EXPECT_EQ(undo.GetRedo(), -1);
    EXPECT_EQ(FileSizeOf(path), -1);
}

TEST_F(UndoMgrTest, ADamagedUndoFileChangesNothingAndTheStepStays) {
    objects.Add(NewMeshedSurface("A", 0, 0, 3, 3));
    objects.Add(NewMeshedSurface("B", 100, 0, 3, 3));
    PushSnapshot();
    objects[1]->SetName("changed");
    const std::string path = StepPaths().front();
    const C3DObject* first = objects[0];
    struct Damage {
        long offset;
        std::string bytes;
        int cause;
    };
    const Damage damages[] = {
        // The second object's type name becomes one no class has.
        {static_cast<long>(FileSizeOf(path)) - 1, std::string(1, '\0'), -1},
        {0, "Other", CArchiveException::generic},
    };
    for (const Damage& damage : damages) {
        if (damage.cause == -1) {
            // Cut the file short instead: the object list ends too early.
            std::filesystem::resize_file(path, static_cast<uintmax_t>(FileSizeOf(path)) / 2);
        } else {
            OverwriteBytes(path, damage.offset, damage.bytes);
        }
        bool threw = false;
        try {
            undo.Undo();
        } catch (CException* e) {
            threw = true;
            if (damage.cause != -1) {
                auto* archive = dynamic_cast<CArchiveException*>(e);
                ASSERT_NE(archive, nullptr);
                EXPECT_EQ(archive->m_cause, damage.cause);
            }
            e->Delete();
        }
        EXPECT_TRUE(threw);
        ASSERT_EQ(objects.GetSize(), 2);
        EXPECT_EQ(objects[0], first);
        EXPECT_STREQ(objects[1]->GetName(), "changed");
        EXPECT_EQ(undo.GetCur(), 0);
        EXPECT_EQ(undo.GetRedo(), -1);
        EXPECT_EQ(undo.GetCount(), 1);
        EXPECT_EQ(temp.UndoFiles().size(), 1u); // the failed inverse left no file
    }
}

TEST_F(UndoMgrTest, CleanupDeletesOnlyUnusedSignedUndoFiles) {
    auto write = [&](const std::string& name, const std::string& bytes) {
        std::ofstream(temp.PathOf(name), std::ios::binary) << bytes;
    };
    const std::string signature("Skavo UNDO\0", 11);
    write("SKV0A01.tmp", signature + "left over");
    write("SKV0A02.tmp", "Skavo UNDONE"); // no terminating zero
    write("SKV0A03.tmp", "Skavo");        // too short
    write("ABC0A04.tmp", signature);      // another prefix
    write("SKV0A05.dat", signature);      // another extension

    // Another document's live step.
    C3DObjComplex otherObjects;
    otherObjects.Add(NewMeshedSurface("O", 0, 0, 3, 3));
    CRecordingUndoHost otherHost(otherObjects);
    CUndoMgr other(5);
    other.Init(&otherHost, &otherObjects);
    other.Push(new CUndoStackCell(UNDO_SNAPSHOT));
    const std::string live = other.GetCell(0)->m_strPath.GetString();

    undo.Clear();
    EXPECT_EQ(FileSizeOf(temp.PathOf("SKV0A01.tmp")), -1);
    EXPECT_GT(FileSizeOf(temp.PathOf("SKV0A02.tmp")), 0);
    EXPECT_GT(FileSizeOf(temp.PathOf("SKV0A03.tmp")), 0);
    EXPECT_GT(FileSizeOf(temp.PathOf("ABC0A04.tmp")), 0);
    EXPECT_GT(FileSizeOf(temp.PathOf("SKV0A05.dat")), 0);
    EXPECT_GT(FileSizeOf(live), 0);

    // The live step still undoes.
    otherObjects[0]->SetName("changed");
    other.Undo();
    EXPECT_STREQ(otherObjects[0]->GetName(), "O");
}

// Other copies of the program share the user's private temporary folder
// with this one (the copies' own folders lie side by side in it): of each
// kind one keeps running, one is killed. The clean-up of a new document here
// removes the folders of the killed copies with every file they left (undo
// files, exchange files of the mesh and XVL hand-overs, a 0-byte one) and
// that of a file handed over to a sibling program whose watcher was killed
// before the sibling ended, and touches no file of the running copies, not
// even an undo file closed for a moment or a file about to be handed over.
TEST_F(UndoMgrTest, CleanupRemovesTheFolderOfAnEndedCopyWholeAndLeavesThatOfARunningOne) {
    TempFilesCopy running;
    TempFilesCopy ended;
    HandOverCopy handingOver;
    HandOverCopy handedOver;
    ASSERT_TRUE(running.WaitUntilReady());
    ASSERT_TRUE(ended.WaitUntilReady());
    ASSERT_TRUE(handingOver.WaitUntilReady());
    ASSERT_TRUE(handedOver.WaitUntilReady());
    const std::filesystem::path own = GetCopyTempFolder();
    for (const std::string& folder :
         {running.folder, ended.folder, handingOver.folder, handedOver.folder}) {
        ASSERT_EQ(std::filesystem::path(folder).parent_path(), own.parent_path());
    }
    const std::string kept = handingOver.Hand(HANDOVER_MESH_FILE);
    const std::string left = handedOver.Hand(HANDOVER_MESH_FILE);
    const ProcessEnd sibling(handedOver.StartSibling());
    ASSERT_TRUE(sibling.IsKnown());
    const ProcessEnd watcher(WatcherOf(sibling.Pid()));
    ASSERT_TRUE(watcher.IsKnown());
    ASSERT_EQ(kill(watcher.Pid(), SIGKILL), 0);
    ASSERT_TRUE(watcher.Wait());
    ASSERT_EQ(handedOver.ReleaseSibling(), "received " + left + "\t" + handedOver.Content());
    ASSERT_TRUE(sibling.Wait());
    ASSERT_TRUE(ended.Die());
    ASSERT_TRUE(handedOver.Die());
    ASSERT_GE(FileSizeOf(left), 0) << "no one removed it yet";

    undo.Clear();
    for (const auto& [name, path] : ended.files) {
        EXPECT_EQ(FileSizeOf(path), -1) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(left).parent_path()));
    EXPECT_FALSE(std::filesystem::exists(ended.folder));
    EXPECT_FALSE(std::filesystem::exists(handedOver.folder));
    for (const auto& [name, path] : running.files) {
        EXPECT_TRUE(std::filesystem::exists(path)) << name;
    }
    EXPECT_EQ(running.Check(), "intact");
    EXPECT_TRUE(running.End());
    std::ifstream keptFile(kept, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(keptFile), {}), handingOver.Content());
    EXPECT_TRUE(handingOver.End());
}

TEST_F(UndoMgrTest, AnUndoFileBeginsWithTheSignatureAndAMissingFolderFailsThePush) {
    objects.Add(NewMeshedSurface("A", 0, 0, 3, 3));
    PushSnapshot();
    const std::vector<std::string> files = temp.UndoFiles();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].size(), std::string("SKV0000.tmp").size());
    EXPECT_EQ(files[0].substr(0, 3), "SKV");

    ScopedEnv unusable({{"TMPDIR", "/proc/self"}});
    ScriptedMessageBox boxes;
    bool threw = false;
    // A failed push leaves the step to its caller.
    auto cell = std::make_unique<CUndoStackCell>(UNDO_SNAPSHOT);
    try {
        undo.Push(cell.get());
    } catch (CFileException* e) {
        threw = true;
        e->Delete();
    }
    EXPECT_TRUE(threw);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].caption, CString("Error"));
    EXPECT_EQ(undo.GetCount(), 1);
}

} // namespace
