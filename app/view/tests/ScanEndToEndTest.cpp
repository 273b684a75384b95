// Whole scans from the program's side: the real family-VEK library, bound and
// connected as the program does it, scans the simulated machine on a
// pseudo-terminal. File > Scan opens the library's scan-area dialog, whose
// Scan button (pressed by a task on the GUI thread) starts the scan; the
// driver's threads send their scan messages to the main view, which fills
// the document and the display, closes the progress dialog at the last line
// and leaves an undo step.
#include "ViewTestSupport.h"

#include "app/drvif/VEKDrvIf.h"
#include "app/frame/MainFrameIds.h"
#include "app/shell/DriverCallbacks.h"
#include "app/shell/DriverConnection.h"
#include "app/view/ScanProgDlg.h"
#include "drivers/framework/tests/ScanRecorder.h"
#include "drivers/vek/tests/VekSurfaceLines.h"
#include "model/3DObject.h"
#include "model/ObjComplex.h"
#include "model/Vertex.h"
#include "platform/core/Wait.h"
#include "platform/ui/GuiThread.h"
#include "tools/vek-sim/VekSimulator.h"
#include "viewengine/IGLViewDevice.h"
#include "viewengine/IGLViewVertexArray.h"
#include "viewengine/IGLViewVertexBuffer.h"
#include "viewengine/IGLViewVertexBufferCtrl.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kScanButton = 1011;
constexpr int kAreaList = 27029;
constexpr int kViewPicture = 1086;
constexpr DWORD kScanTimeoutMs = 30000;

CString BinDir() {
    const char* dir = std::getenv("SKAVO_BIN_DIR");
    return dir != nullptr ? CString(dir) : CString(".");
}

class ScanEndToEnd : public ViewTest {
protected:
    void SetUp() override { ViewTest::SetUp(); }
    void TearDown() override {
        SetDriverCallbackTarget(nullptr);
        m_connection.reset();
        ViewTest::TearDown();
        if (m_sim) {
            m_sim->Stop();
        }
    }
    // The machine, the program's connection to it and the view as the
    // callbacks' target; the driver keeps the area as its mode-0 block.
    void Connect(const tagSCAN_AREA& area, VekSimConfig config = {}) {
        m_sim = std::make_unique<CVekSimulator>(config);
        ASSERT_TRUE(m_sim->Start());
        m_host.m_pref.m_strPort = m_sim->SlavePath().c_str();
        m_host.m_pref.m_nUnit = 1;
        m_connection = std::make_unique<CDriverConnection>(m_host.m_pref, BinDir());
        m_host.m_getDrvIf = [this](BOOL bInit, BOOL bConnect) {
            return m_connection->GetDrvIf(bInit, bConnect);
        };
        OpenProgram();
        SetDriverCallbackTarget(View()->m_hWnd);
        CSkavoBaseDrvIf* drv = m_connection->GetDrvIf(TRUE, TRUE);
        ASSERT_NE(dynamic_cast<CVEKDrvIf*>(drv), nullptr);
        std::vector<int32_t> block = MakeScanBlock({area});
        ASSERT_TRUE(drv->SetScanParam(0, reinterpret_cast<tagSCAN_PARAM*>(block.data())));
    }
    // Once the library's dialog is up, presses its button.
    void WhenTheDialogShows(int button) {
        ui::PostToGuiThread([this, button] {
            CWnd* dialog = nullptr;
            PumpMessagesUntil([&] { return (dialog = ShownDialog()) != nullptr; }, 10000);
            m_bDialogShown = dialog != nullptr;
            if (dialog != nullptr) {
                CWnd* pressed = dialog->GetDlgItem(button);
                dialog->SendMessage(WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                                    reinterpret_cast<LPARAM>(pressed->m_hWnd));
            }
        });
    }
    static CWnd* ShownDialog() {
        CWnd* focus = CWnd::GetFocus();
        CWnd* top = focus != nullptr ? focus->GetTopLevelParent() : nullptr;
        if (top == nullptr || top->GetDlgItem(kScanButton) == nullptr ||
            top->GetDlgItem(kAreaList) == nullptr || top->GetDlgItem(kViewPicture) == nullptr) {
            return nullptr;
        }
        return top;
    }
    bool WaitForScanEnd(int ends = 1) {
        return PumpMessagesUntil([&] { return m_host.m_nScanEnds >= ends; }, kScanTimeoutMs);
    }
    // The rows of the document's first object as the driver's points.
    std::vector<std::vector<tagPOINT3D>> DocumentLines() const {
        std::vector<std::vector<tagPOINT3D>> lines;
        const C3DObject* object = Doc()->m_pObjects->GetAt(0);
        for (INT_PTR r = 0; r < object->m_grid.GetSize(); ++r) {
            std::vector<tagPOINT3D> line;
            const CVertexArray* row = object->m_grid.GetAt(r);
            for (INT_PTR i = 0; i < row->GetSize(); ++i) {
                const CVertex& v = row->GetAt(i);
                line.push_back(tagPOINT3D{v.m_ptRaw.x, v.m_ptRaw.y, v.m_ptRaw.z});
            }
            lines.push_back(line);
        }
        return lines;
    }
    int DisplayedVertices() const {
        int total = 0;
        IGLViewVertexBufferCtrl* buffers = View()->GetDevice()->GetVertexBufferCtrl();
        for (auto it = buffers->Begin(); it != buffers->End(); ++it) {
            total += (*it)->GetVertexArray()->GetCount();
        }
        return total;
    }

    std::unique_ptr<CVekSimulator> m_sim;
    std::unique_ptr<CDriverConnection> m_connection;
    bool m_bDialogShown = false;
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
    CSkavoBaseDrvIf* drv = m_connection->GetDrvIf(TRUE, TRUE);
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

TEST_F(ScanEndToEnd, StopInTheProgressDialogEndsAScanTheMachineHoldsUp) {
    VekSimConfig config;
    config.stopAfter = 1; // the machine falls silent after the first packet
    ASSERT_NO_FATAL_FAILURE(Connect(m_area, config));
    CSkavoBaseDrvIf* drv = m_connection->GetDrvIf(TRUE, TRUE);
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
