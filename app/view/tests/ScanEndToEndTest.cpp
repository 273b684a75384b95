// Whole scans from the program's side: the real family-VEK library, bound and
// connected as the program does it, scans the simulated machine on a
// pseudo-terminal. File > Scan opens the library's scan-area dialog, whose
// Scan button (pressed by a task on the GUI thread) starts the scan; the
// driver's threads send their scan messages to the main view, which fills
// the document and the display, closes the progress dialog at the last line
// and leaves an undo step.
#include "ScanEndToEndFixture.h"

#include "app/shell/MainFrameIds.h"
#include "app/view/ScanProgDlg.h"
#include "drivers/vek/tests/VekSurfaceLines.h"
#include "model/objects/ObjComplex.h"
#include "platform/core/threads/Wait.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// A small surface of 5 x 3 points.
class ScanEndToEnd : public ScanEndToEndFixture {
protected:
    const tagSCAN_AREA m_area = MakeBoxArea(0, 0, 40, 20, 400, 10, 10);
};

TEST_F(ScanEndToEnd, FileScanThroughTheDriversDialogFillsTheDocumentAndTheView) {
    ASSERT_NO_FATAL_FAILURE(Connect(m_area));
    WhenTheDialogShows(kScanButton);
    Command(ID_FILE_SCAN);
    EXPECT_TRUE(m_bDialogShown);
    ASSERT_TRUE(WaitForScanEnd());

    ASSERT_EQ(Doc()->GetObjectCount(), 1);
    ExpectSameLines(DocumentLines(), ExpectedSurfaceLines(m_area));
    EXPECT_EQ(View()->GetLinesTotal(), 3);
    EXPECT_EQ(View()->GetLinesReceived(), 3);
    EXPECT_EQ(View()->GetScanProgDlg(), nullptr);
    EXPECT_GE(Doc()->m_undo.GetCur(), 0) << "the scan can be undone";
    EXPECT_FALSE(m_host.m_bScanning);
    EXPECT_EQ(DisplayedVertices(), 15) << "the surface is on show";
    EXPECT_TRUE(Doc()->IsModified());
}

TEST_F(ScanEndToEnd, DriversStoredAreasScannedByDoScanning) {
    ASSERT_NO_FATAL_FAILURE(Connect(m_area));
    m_host.m_pref.m_bDispDataFast = TRUE;
    CSkavoBaseDrvIf* drv = DrvIf();
    ASSERT_TRUE(drv->DoScanning(0, nullptr));
    ASSERT_TRUE(WaitForScanEnd());
    ASSERT_EQ(Doc()->GetObjectCount(), 1);
    ExpectSameLines(DocumentLines(), ExpectedSurfaceLines(m_area));
    EXPECT_EQ(View()->GetFitCount(), 3);
    EXPECT_EQ(DisplayedVertices(), 15);

    // A second scan goes into the same document when asked to.
    Doc()->m_bNewDocOnScan = FALSE;
    ASSERT_TRUE(drv->DoScanning(0, nullptr));
    ASSERT_TRUE(WaitForScanEnd(2));
    EXPECT_EQ(Doc()->GetObjectCount(), 2);
}

TEST_F(ScanEndToEnd, ALargerSurfaceIsScannedWholeAndSavedAsAProject) {
    const tagSCAN_AREA area = MakeBoxArea(0, 0, 600, 400, 400, 10, 10);
    ASSERT_NO_FATAL_FAILURE(Connect(area));
    CSkavoBaseDrvIf* drv = DrvIf();
    ASSERT_TRUE(drv->DoScanning(0, nullptr));
    ASSERT_TRUE(WaitForScanEnd());
    ASSERT_EQ(Doc()->GetObjectCount(), 1);
    ExpectSameLines(DocumentLines(), ExpectedSurfaceLines(area));
    EXPECT_EQ(View()->GetLinesReceived(), 41);
    // The project, for a look at it in the program.
    const char* artifacts = std::getenv("SKAVO_ARTIFACT_DIR");
    const std::string path = artifacts != nullptr ? std::string(artifacts) + "/scanned-surface.vkj"
                                                  : m_folder.Path("scanned-surface.vkj");
    ASSERT_TRUE(Doc()->DoSave(path.c_str()));
    EXPECT_FALSE(Doc()->IsModified());
}

TEST_F(ScanEndToEnd, StopInTheProgressDialogEndsAScanTheMachineHoldsUp) {
    VekSimConfig config;
    config.stopAfter = 1; // the machine falls silent after the first packet
    ASSERT_NO_FATAL_FAILURE(Connect(m_area, config));
    CSkavoBaseDrvIf* drv = DrvIf();
    ASSERT_TRUE(drv->DoScanning(0, nullptr));
    ASSERT_TRUE(PumpMessagesUntil([&] { return View()->GetScanProgDlg() != nullptr; }, 10000));
    CScanProgDlg* dlg = View()->GetScanProgDlg();
    EXPECT_NE(dynamic_cast<CScanProgViewDlg*>(dlg), nullptr) << "family VEK has View";
    dlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    ASSERT_TRUE(WaitForScanEnd());
    EXPECT_EQ(View()->GetScanProgDlg(), nullptr);
    EXPECT_FALSE(m_host.m_bScanning);
}

} // namespace
