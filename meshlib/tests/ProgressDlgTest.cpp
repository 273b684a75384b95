// The progress dialog on a real (off-screen) GUI: percent text, cancel
// requests, and the main window it keeps disabled while a mesh is built.
#include "meshlib/gui/DialogProgress.h"
#include "meshlib/gui/MeshProgressDlg.h"
#include "meshlib/gui/ProgressFactory.h"
#include "meshlib/pipeline/MeshEngine.h"
#include "meshlib/pipeline/MeshStageSet.h"
#include "meshlib/pipeline/ProgressException.h"
#include "meshlib/tests/ExchangeFileTestUtil.h"
#include "platform/core/ScriptedMessageBox.h"
#include "platform/core/resources/Language.h"
#include "platform/ui/QtApplication.h"
#include "platform/ui/windows/GuiThread.h"
#include "platform/ui/windows/Wnd.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>

namespace {

// Throws when the dialog asks to cancel; true when it did.
bool Cancels(CProgressDlg& dlg) {
    // CheckCancel reports a pending cancel by throwing a CProgressException pointer; catching it
    // here and releasing it with Delete turns each check into a plain true or false, so a test can
    // count how many checks see a cancel.
    try {
        dlg.CheckCancel();
    } catch (CProgressException* pException) {
        pException->Delete();
        return true;
    }
    return false;
}

class ProgressDlgTest : public ::testing::Test {
protected:
    // Each test needs a Qt application before any window exists, English resources so captions
    // match the expected text, and a shown, focused main window. Pumping the pending messages
    // settles focus and visibility before a test reads them.
    void SetUp() override {
        ui::EnsureQtApplication();
        SetResourceLanguage("en");
        ASSERT_TRUE(m_main.Create("Main", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300), nullptr));
        m_main.ShowWindow(SW_SHOW);
        m_main.SetFocus();
        PumpPendingMessages();
    }
    void TearDown() override { m_main.DestroyWindow(); }

    CWnd m_main;
};

} // namespace

TEST_F(ProgressDlgTest, ShowsPercentOfThePositionAndTheCaption) {
    CProgressDlg dlg;
    ASSERT_TRUE(dlg.Create(nullptr));
    EXPECT_TRUE(dlg.IsWindowVisible());
    EXPECT_EQ(dlg.GetWindowText(), "Processing");
    // Before any SetPos the percent text is " 0 %", spaced unlike the texts SetPos writes later,
    // such as "20%".
    EXPECT_EQ(dlg.GetDlgItemText(IDC_MESH_PROGRESS_PERCENT), " 0 %");
    EXPECT_EQ(dlg.GetPos(), 0);
    for (int nPos : {20, 50, 100}) {
        dlg.SetPos(nPos);
        EXPECT_EQ(dlg.GetPos(), nPos);
        EXPECT_EQ(dlg.GetDlgItemText(IDC_MESH_PROGRESS_PERCENT), std::to_string(nPos) + "%");
    }
    // SetPos returns the previous position: after 100, setting 30 gives back 100.
    EXPECT_EQ(dlg.SetPos(30), 100);
}

TEST_F(ProgressDlgTest, CaptionFollowsTheUserLanguage) {
    SetResourceLanguage("de");
    CProgressDlg dlg;
    ASSERT_TRUE(dlg.Create(nullptr));
    EXPECT_EQ(dlg.GetWindowText(), "Verarbeitung");
    // English is restored so the rest of this test's teardown runs as in the other tests.
    SetResourceLanguage("en");
}

TEST_F(ProgressDlgTest, CancelIsRaisedOnceAtTheNextCheck) {
    // The Cancel button and the close box (and Escape, which Qt turns into
    // the same request) only record the wish to cancel.
    for (UINT nMessage : {WM_COMMAND, WM_CLOSE}) {
        SCOPED_TRACE(nMessage);
        CProgressDlg dlg;
        ASSERT_TRUE(dlg.Create(nullptr));
        EXPECT_FALSE(Cancels(dlg));
        const WPARAM wParam = nMessage == WM_COMMAND ? MAKEWPARAM(IDCANCEL, BN_CLICKED) : 0;
        // The request is sent twice, yet the following checks show only one cancel: the first
        // check sees it and the second does not.
        dlg.SendMessage(nMessage, wParam, 0);
        dlg.SendMessage(nMessage, wParam, 0);
        EXPECT_TRUE(dlg.IsWindowVisible());
        EXPECT_TRUE(Cancels(dlg));
        EXPECT_FALSE(Cancels(dlg));
        // OK (Enter with no button focused) does not close the dialog.
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        EXPECT_TRUE(dlg.IsWindowVisible());
        EXPECT_FALSE(Cancels(dlg));
    }
}

TEST_F(ProgressDlgTest, MainWindowIsDisabledWhileTheDialogExists) {
    // The disabling test is only meaningful when the focus starts inside m_main, which SetUp
    // arranged.
    ASSERT_EQ(CWnd::GetFocus() != nullptr ? CWnd::GetFocus()->GetTopLevelParent() : nullptr,
              &m_main);
    {
        CProgressDlg dlg;
        ASSERT_TRUE(dlg.Create(nullptr));
        EXPECT_FALSE(m_main.IsWindowEnabled());
        EXPECT_TRUE(dlg.IsWindowEnabled());
        // Destroying the dialog's window enables the main window again, even though it was created
        // with no owner.
        dlg.DestroyWindow();
        EXPECT_TRUE(m_main.IsWindowEnabled());
    }
    {
        // Deleting a dialog whose window still exists does the same.
        auto pDlg = std::make_unique<CProgressDlg>();
        ASSERT_TRUE(pDlg->Create(&m_main));
        EXPECT_FALSE(m_main.IsWindowEnabled());
        // Deleting the object while its window still exists has the same effect as DestroyWindow.
        pDlg.reset();
        EXPECT_TRUE(m_main.IsWindowEnabled());
    }
}

TEST_F(ProgressDlgTest, OwnerDisabledBeforehandStaysDisabled) {
    // Because the owner is already disabled, the dialog records that it did not disable it, so
    // destroying the dialog leaves the owner disabled.
    m_main.EnableWindow(FALSE);
    CProgressDlg dlg;
    ASSERT_TRUE(dlg.Create(&m_main));
    EXPECT_FALSE(dlg.m_bOwnerDisabled);
    dlg.DestroyWindow();
    EXPECT_FALSE(m_main.IsWindowEnabled());
}

TEST_F(ProgressDlgTest, PipelineShowsTheDialogAndCancelEndsItWithoutAFile) {
    ScriptedMessageBox boxes;
    TempFolder folder;
    const auto meshPath = folder.File("mesh.bin");
    CMeshEngine engine(CreateMeshStages(), &MakeMeshProgress);
    // 2000 points spread over a sphere of radius 30. z runs evenly from 0.9995 down to -0.9995,
    // and each point turns by 2.39996 rad, so the points cover the whole surface.
    for (int n = 0; n < 2000; ++n) {
        const double z = 1.0 - 2.0 * (n + 0.5) / 2000.0;
        const double r = std::sqrt(1.0 - z * z);
        tagMESH_POINT& p = engine.m_aPoints.emplace_back();
        p.nBlock = 0;
        p.x = static_cast<float>(30.0 * r * std::cos(2.39996 * n));
        p.y = static_cast<float>(30.0 * r * std::sin(2.39996 * n));
        p.z = static_cast<float>(30.0 * z);
    }
    // At the pipeline's first message pump: the user presses Cancel.
    bool bPressed = false, bMainEnabled = true;
    // This runs on the GUI thread at the pipeline's first message pump. It finds the dialog
    // through the engine's progress object, records whether the main window is enabled at that
    // moment, then presses Cancel.
    ui::PostToGuiThread([&] {
        auto* pProgress = dynamic_cast<CDialogProgress*>(engine.m_pProgress.get());
        // If no dialog exists yet, nothing is pressed, and the check on bPressed fails.
        if (pProgress == nullptr || pProgress->Dialog() == nullptr)
            return;
        bMainEnabled = m_main.IsWindowEnabled();
        pProgress->Dialog()->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        bPressed = true;
    });
    const tagPT2MESH_PARAM param{0, 1, 8, 5};
    // A cancelled build returns 0, writes no file and shows no message box.
    EXPECT_EQ(engine.GetPolyMesh(meshPath.string().c_str(), param), 0);
    EXPECT_TRUE(bPressed);
    EXPECT_FALSE(bMainEnabled);
    EXPECT_TRUE(m_main.IsWindowEnabled());
    EXPECT_FALSE(std::filesystem::exists(meshPath));
    EXPECT_TRUE(boxes.Calls().empty());
}
