// The main view's edit, display and mesh commands on a document without a
// window: the command table's rules as the menus see them, the check marks,
// undo outside and inside scan-area mode, a failed mesh, and the switches.
#include "app/shell/CommandTable.h"
#include "app/shell/EditCommandOptions.h"
#include "app/view/SkavoView.h"
#include "document/SkavoDoc.h"
#include "document/tests/SkavoDocTestSupport.h"
#include "model/objects/ObjComplex.h"
#include "model/objects/RectObject.h"
#include "platform/core/CmdTarget.h"
#include "platform/ui/QtApplication.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// TMPDIR pointed where no file can be made (no undo step, no exchange file)
// for the life of the object.
class CUnusableTempFolder {
public:
    CUnusableTempFolder() {
        const char* before = std::getenv("TMPDIR");
        m_bHad = before != nullptr;
        m_before = m_bHad ? before : "";
        setenv("TMPDIR", "/proc/self", 1);
    }
    ~CUnusableTempFolder() {
        if (m_bHad)
            setenv("TMPDIR", m_before.c_str(), 1);
        else
            unsetenv("TMPDIR");
    }

private:
    bool m_bHad = false;
    std::string m_before;
};

// Whether the hint was among those given.
bool HasHint(const std::vector<LPARAM>& hints, LPARAM hint) {
    return std::find(hints.begin(), hints.end(), hint) != hints.end();
}

// What an update handler made of a menu item.
class CRecordingCmdUI : public CCmdUI {
public:
    explicit CRecordingCmdUI(UINT id) { m_nID = id; }
    void Enable(BOOL bOn) override { enabled = bOn; }
    void SetCheck(int nCheck) override { check = nCheck; }
    void SetRadio(BOOL bOn) override { radio = bOn; }
    int enabled = -1;
    int check = -1;
    int radio = -1;
};

// The view records the hints it is given.
class CRecordingView : public CSkavoView {
public:
    void OnUpdate(CView* sender, LPARAM hint, CObject* object) override {
        hints.push_back(hint);
        CSkavoView::OnUpdate(sender, hint, object);
    }
    std::vector<LPARAM> hints;
};

class SkavoViewEditCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::EnsureQtApplication();
        view.SetDocument(&doc);
        doc.DeleteContents();
        view.hints.clear();
    }
    void TearDown() override { view.SetDocument(nullptr); }

    CRecordingCmdUI Update(UINT id) {
        CRecordingCmdUI cmdUI(id);
        EXPECT_TRUE(view.OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &cmdUI, nullptr)) << id;
        return cmdUI;
    }
    void Command(UINT id) { EXPECT_TRUE(view.OnCmdMsg(id, CN_COMMAND, nullptr, nullptr)) << id; }
    void AddSurface() { doc.m_pObjects->Add(new C3DRectObject()); }

    CTestDocumentHost host;
    ScriptedMessageBox boxes;
    CSkavoDoc doc;
    CRecordingView view;
};

TEST_F(SkavoViewEditCommandsTest, EveryCommandFollowsTheTableAsTheDocumentChanges) {
    const UINT ids[] = {
        ID_EDIT_UNDO,     ID_EDIT_REDO,  ID_CREATE_POLYMESH, ID_DELETE_POLYMESH,
        ID_REMOVE_NOISE,  ID_INVERT,     ID_MIRROR,          ID_DELETE_ABNORMAL_FACES,
        ID_VIEW_TOP,      ID_VIEW_FRONT, ID_FIT_TO_SCREEN,   ID_VIEW_SCAN_DATA,
        ID_VIEW_POLYMESH, ID_VIEW_EDGES};
    auto expectTable = [&](const char* what) {
        const CCommandState state = view.GetCommandState();
        for (const UINT id : ids)
            EXPECT_EQ(Update(id).enabled, IsCommandEnabled(id, state)) << id << " " << what;
    };
    expectTable("empty");
    EXPECT_EQ(Update(ID_INVERT).enabled, FALSE);
    AddSurface();
    expectTable("one surface");
    EXPECT_EQ(Update(ID_INVERT).enabled, TRUE);
    EXPECT_EQ(Update(ID_REMOVE_NOISE).enabled, TRUE);
    host.m_bScanning = TRUE;
    expectTable("scanning");
    EXPECT_EQ(Update(ID_INVERT).enabled, FALSE);
    EXPECT_EQ(Update(ID_FIT_TO_SCREEN).enabled, TRUE);
    host.m_bScanning = FALSE;
    doc.SetPolyMeshMode(TRUE);
    expectTable("mesh mode");
    EXPECT_EQ(Update(ID_REMOVE_NOISE).enabled, FALSE);
    view.m_nMouseMode = 5;
    view.m_nSelectMode = 4;
    expectTable("area mode");
    EXPECT_EQ(Update(ID_EDIT_UNDO).enabled, TRUE);
}

TEST_F(SkavoViewEditCommandsTest, ChecksFollowTheEdgesAndTheMeshMode) {
    AddSurface();
    EXPECT_EQ(Update(ID_VIEW_EDGES).check, 0);
    Command(ID_VIEW_EDGES);
    EXPECT_TRUE(view.IsShowEdges());
    EXPECT_EQ(Update(ID_VIEW_EDGES).check, 1);
    ASSERT_FALSE(view.hints.empty());
    EXPECT_EQ(view.hints.front(), UPDATE_HINT_REBUILD_MESH);
    EXPECT_EQ(Update(ID_VIEW_SCAN_DATA).radio, TRUE);
    EXPECT_EQ(Update(ID_VIEW_POLYMESH).radio, FALSE);
    doc.SetPolyMeshMode(TRUE);
    EXPECT_EQ(Update(ID_VIEW_SCAN_DATA).radio, FALSE);
    EXPECT_EQ(Update(ID_VIEW_POLYMESH).radio, TRUE);
    Command(ID_VIEW_SCAN_DATA);
    EXPECT_FALSE(doc.IsPolyMeshMode());
    view.hints.clear();
    // Already showing the scan data: nothing.
    Command(ID_VIEW_SCAN_DATA);
    EXPECT_TRUE(view.hints.empty());
}

TEST_F(SkavoViewEditCommandsTest, AFailedMeshLeavesTheScanDataShown) {
    AddSurface();
    doc.SetPolyMeshMode(TRUE);
    {
        // No exchange file can be made, so the library never runs.
        CUnusableTempFolder unusable;
        view.BuildPolyMesh(PolyMeshOptions());
    }
    EXPECT_FALSE(doc.IsPolyMeshMode());
    EXPECT_FALSE(doc.HasPolyMesh());
    EXPECT_EQ(view.hints, (std::vector<LPARAM>{GLVIEW_UPDATE_OBJECTS}));
}

TEST_F(SkavoViewEditCommandsTest, UndoInScanAreaModeLeavesTheDocumentsSteps) {
    AddSurface();
    doc.PushUndoSnapshot();
    ASSERT_EQ(doc.m_undo.GetCur(), 0);
    view.m_nMouseMode = 5;
    view.m_nSelectMode = 4;
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(doc.m_undo.GetCur(), 0);
    EXPECT_EQ(view.hints, (std::vector<LPARAM>{GLVIEW_UPDATE_REPAINT}));
    // Outside scan-area mode the step is undone and can be redone.
    view.m_nMouseMode = 1;
    view.m_nSelectMode = 0;
    view.hints.clear();
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(doc.m_undo.GetCur(), -1);
    EXPECT_GE(doc.m_undo.GetRedo(), 0);
    EXPECT_TRUE(HasHint(view.hints, UPDATE_HINT_REBUILD_MESH));
    EXPECT_EQ(Update(ID_EDIT_REDO).enabled, TRUE);
    Command(ID_EDIT_REDO);
    EXPECT_EQ(doc.m_undo.GetCur(), 0);
}

TEST_F(SkavoViewEditCommandsTest, EditsGiveHintOneAfterAChangeAndFiveAfterAFailure) {
    AddSurface();
    Command(ID_INVERT);
    // The view's own hint comes last.
    ASSERT_FALSE(view.hints.empty());
    EXPECT_EQ(view.hints.back(), GLVIEW_UPDATE_OBJECTS);
    EXPECT_FALSE(view.IsBusy());
    view.hints.clear();
    {
        // The undo step cannot be recorded, so the edit does not happen.
        CUnusableTempFolder unusable;
        Command(ID_MIRROR);
    }
    ASSERT_FALSE(view.hints.empty());
    EXPECT_EQ(view.hints.back(), GLVIEW_UPDATE_REPAINT);
    EXPECT_FALSE(HasHint(view.hints, GLVIEW_UPDATE_OBJECTS));
    EXPECT_FALSE(view.IsBusy());
}

} // namespace
