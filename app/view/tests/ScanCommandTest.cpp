// File > Scan with a scripted driver interface: a driver with one scan mode
// opens its dialog at once; otherwise the scanning-method chooser decides,
// and the scanner must answer (Yes tries again, No gives up) before the
// driver's dialog of the chosen method opens.
#include "ViewTestSupport.h"

#include "app/frame/MainFrame.h"
#include "app/shell/MainFrameIds.h"
#include "app/view/ScanChooserDlg.h"
#include "platform/core/ScriptedMessageBox.h"
#include "platform/core/threads/Wait.h"
#include "platform/ui/windows/GuiThread.h"
#include "platform/ui/windows/Messages.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each test gets a fresh fixture whose driver interface is the scripted m_drv, so a test can set
// its scan modes and firmware answers and then read back which mode dialogs it opened and how
// often it was queried.
class ScanCommand : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        // The hook ignores both flags and always returns m_drv, so no real driver library is
        // loaded; it is installed before OpenProgram so it is already in place when the program
        // starts.
        m_host.m_getDrvIf = [this](BOOL, BOOL) -> CSkavoBaseDrvIf* { return &m_drv; };
        OpenProgram();
    }
    // A rotary mode (0) and a plane mode on a turntable (1).
    void RotaryAndPlaneModes() {
        // Both modes start as copies of the driver's first mode, so each differs from it only in
        // the one field set here.
        tagSCANMODEINFO rotary = m_drv.m_modes[0];
        rotary.CoordSys[1] = 1;
        tagSCANMODEINFO plane = m_drv.m_modes[0];
        plane.RotateAxis = 2;
        m_drv.m_modes = {rotary, plane};
    }
    // Once the chooser is up, notes its caption and presses the button.
    void WhenTheChooserShows(int button) {
        // The task is posted before Command, so it waits on the GUI thread's queue and runs while
        // the command is showing the chooser; it pumps messages until ShownChooser finds the
        // chooser, giving up after 10000 ms.
        ui::PostToGuiThread([this, button] {
            CWnd* chooser = nullptr;
            PumpMessagesUntil([&] { return (chooser = ShownChooser()) != nullptr; }, 10000);
            // If the chooser never shows, nothing is pressed and the caption stays empty and the
            // icon flag false, so the test's expectations fail instead of hanging.
            if (chooser == nullptr) {
                return;
            }
            m_chooserCaption = chooser->GetWindowText();
            m_bRotaryHasIcon =
                (chooser->GetDlgItem(IDC_SCAN_VEK_ROTARY)->GetStyle() & BS_ICON) != 0;
            // A button such as IDCANCEL may have no child control; the click is then still sent,
            // with a null control handle.
            CWnd* pressed = chooser->GetDlgItem(button);
            chooser->SendMessage(
                WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                reinterpret_cast<LPARAM>(pressed != nullptr ? pressed->m_hWnd : nullptr));
        });
    }
    // The chooser is taken to be the top-level window of whatever has focus, recognised by its
    // plane button; with no focus or another window on top it returns null and the pump keeps
    // waiting.
    static CWnd* ShownChooser() {
        CWnd* focus = CWnd::GetFocus();
        CWnd* top = focus != nullptr ? focus->GetTopLevelParent() : nullptr;
        return top != nullptr && top->GetDlgItem(IDC_SCAN_VEK_PLANE) != nullptr ? top : nullptr;
    }

    CScriptedDrvIf m_drv;
    std::string m_chooserCaption;
    // Written by the GUI-thread task and read by the test only after Command has returned.
    bool m_bRotaryHasIcon = false;
};

// With the scripted driver's default modes, the program opens the mode-0 dialog directly.
TEST_F(ScanCommand, ADriverWithOneScanModeOpensItsDialogAtOnce) {
    Command(ID_FILE_SCAN);
    EXPECT_EQ(m_drv.m_dialogModes, std::vector<int>{0});
    EXPECT_EQ(m_drv.m_nFirmwareQueries, 0) << "no chooser, no firmware wait";
}

// Each of the two zero-length firmware answers brings up a retry box answered Yes, and the third
// query goes through, which gives 3 queries and 2 boxes.
TEST_F(ScanCommand, ChoosingPlaneScanningOpensThePlaneModeAfterTheScannerAnswers) {
    RotaryAndPlaneModes();
    ScriptedMessageBox boxes;
    boxes.QueueAnswer(IDYES);
    boxes.QueueAnswer(IDYES);
    m_drv.m_firmwareLengths = {0, 0};
    // Cleared first so that the last check shows that choosing a method sets it again.
    Doc()->m_bNewDocOnScan = FALSE;
    WhenTheChooserShows(IDC_SCAN_VEK_PLANE);
    Command(ID_FILE_SCAN);
    EXPECT_EQ(m_chooserCaption, "Scan");
    EXPECT_TRUE(m_bRotaryHasIcon);
    EXPECT_EQ(m_drv.m_dialogModes, std::vector<int>{1});
    EXPECT_EQ(m_drv.m_nFirmwareQueries, 3);
    ASSERT_EQ(boxes.Calls().size(), 2u);
    EXPECT_STREQ(boxes.Calls()[0].text, "Cannot communicate with present scanner.\n\nTry again?");
    // The low four bits of a message box type hold its button set.
    EXPECT_EQ(boxes.Calls()[0].type & 0xF, MB_YESNO);
    EXPECT_TRUE(Doc()->m_bNewDocOnScan) << "a chosen method scans into a new document";
}

TEST_F(ScanCommand, RotaryScanningOpensTheRotaryMode) {
    RotaryAndPlaneModes();
    WhenTheChooserShows(IDC_SCAN_VEK_ROTARY);
    Command(ID_FILE_SCAN);
    EXPECT_EQ(m_drv.m_dialogModes, std::vector<int>{0});
}

TEST_F(ScanCommand, CloseOrGivingUpOnTheScannerOpensNoDialog) {
    RotaryAndPlaneModes();
    WhenTheChooserShows(IDCANCEL);
    Command(ID_FILE_SCAN);
    EXPECT_TRUE(m_drv.m_dialogModes.empty());
    EXPECT_EQ(m_drv.m_nFirmwareQueries, 0);

    // The boxes are scripted only after the first command, whose Cancel asks nothing; here one
    // zero-length answer and a single No end the scan before any dialog opens.
    ScriptedMessageBox boxes;
    boxes.QueueAnswer(IDNO);
    m_drv.m_firmwareLengths = {0};
    WhenTheChooserShows(IDC_SCAN_VEK_PLANE);
    Command(ID_FILE_SCAN);
    EXPECT_TRUE(m_drv.m_dialogModes.empty());
    EXPECT_EQ(boxes.Calls().size(), 1u);
}

TEST_F(ScanCommand, ScanIsDisabledWhileAScanRuns) {
    // The probe records the enable state instead of touching a menu; -1 tells an untouched probe
    // apart from both TRUE and FALSE.
    struct Probe : CCmdUI {
        void ApplyEnable(BOOL bOn) override { enabled = bOn; }
        BOOL enabled = -1;
    };
    Probe probe;
    probe.m_nID = ID_FILE_SCAN;
    probe.DoUpdate(Frame(), TRUE);
    EXPECT_EQ(probe.enabled, TRUE);
    m_host.m_bScanning = TRUE;
    probe.DoUpdate(Frame(), TRUE);
    EXPECT_EQ(probe.enabled, FALSE);
    // Reset so the host is not left marked as scanning for teardown.
    m_host.m_bScanning = FALSE;
}

} // namespace
