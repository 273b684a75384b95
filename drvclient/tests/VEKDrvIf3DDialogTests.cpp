// The program's side of a scan set in the driver's own dialogs: the real
// family-VEK library, loaded through the binding, talking to the simulated
// turntable machine VEK-0R. ShowScanParamDialog opens the library's rotary
// dialog for mode 0 and its planar dialog for mode 1; their Scan button, as
// a user presses it, scans from the machine.
#include "SimulatorConnection.h"

#include "drivers/framework/tests/ScanRecorder.h"
#include "drivers/vek/tests/VekSurfaceLines.h"
#include "drvclient/VEKDrvIf.h"
#include "platform/ui/QtApplication.h"
#include "platform/ui/windows/CallbackTimer.h"
#include "platform/ui/windows/GuiMessagePump.h"
#include "platform/ui/windows/Messages.h"
#include "platform/ui/windows/Wnd.h"
#include "tools/vek-sim/VekSimulator.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Presses a button of the modal dialog that holds the focus once one shows
// (the dialog belongs to the library: only its window handle is shared).
class CDialogButtonPress {
public:
    explicit CDialogButtonPress(int button) : m_nButton(button) { Poll(); }
    HWND Pressed() const { return m_hDialog; }

private:
    void Poll() {
        m_timer.Start(50, [this] {
            CWnd* focus = CWnd::GetFocus();
            CWnd* dialog = focus != nullptr ? focus->GetTopLevelParent() : nullptr;
            if (dialog == nullptr || dialog->m_hWnd == nullptr) {
                Poll();
                return;
            }
            m_hDialog = dialog->m_hWnd;
            ::SendMessage(m_hDialog, WM_COMMAND, MAKEWPARAM(m_nButton, BN_CLICKED), 0);
        });
    }

    int m_nButton;
    HWND m_hDialog = nullptr;
    CCallbackTimer m_timer;
};

class VEKDrvIf3DDialog : public ::testing::Test {
protected:
    void SetUp() override {
        ui::EnsureQtApplication();
        ui::InstallGuiMessagePump();
        const char* bin = std::getenv("SKAVO_BIN_DIR");
        ASSERT_NE(bin, nullptr);
        m_drv = std::make_unique<CVEKDrvIf>(CString(bin));
        m_rec.m_fetch = [this](tagPOINT3D* buffer, int n) {
            return m_drv->GetRawScanData(buffer, n);
        };
        VekSimConfig config;
        config.firmware = "V1.00 VEK-0R";
        m_sim = std::make_unique<CVekSimulator>(config);
        ASSERT_TRUE(m_sim->Start());
        std::string firmware;
        ASSERT_NO_FATAL_FAILURE(ConnectToSimulator(*m_drv, *m_sim, m_rec, firmware));
        EXPECT_EQ(firmware, "V100 VEK-0R");
        ASSERT_EQ(m_drv->GetNumberOfScanModes(), 2);
    }
    void TearDown() override {
        if (m_drv) {
            m_drv->StopScanning();
        }
        m_drv.reset();
    }
    // The program's stored areas of the mode handed back to the driver.
    void SetAreas(int mode, const std::vector<tagSCAN_AREA>& areas) {
        std::vector<int32_t> block = MakeScanBlock(areas);
        ASSERT_TRUE(m_drv->SetScanParam(mode, reinterpret_cast<tagSCAN_PARAM*>(block.data())));
    }

    std::unique_ptr<CVekSimulator> m_sim;
    ScanRecorder m_rec;
    std::unique_ptr<CVEKDrvIf> m_drv;
};

TEST_F(VEKDrvIf3DDialog, RotaryDialogScansFromTheMachine) {
    tagSCAN_AREA area = MakeBoxArea(400, 0, 800, 100, 200, 20, 20);
    SetAreas(0, {area});
    CDialogButtonPress scan(1011);
    EXPECT_EQ(m_drv->ShowScanParamDialog(0), 1);
    EXPECT_NE(scan.Pressed(), nullptr);
    ASSERT_TRUE(m_rec.WaitForEnd(60s));
    EXPECT_EQ(m_rec.Begins(), std::vector<int>{0});
    EXPECT_EQ(m_rec.Ends(), std::vector<int>{1});
    EXPECT_FALSE(m_rec.Lines().empty());
}

TEST_F(VEKDrvIf3DDialog, PlanarDialogScansFromTheMachine) {
    tagSCAN_AREA area = MakeBoxArea(400, -40, 800, 40, 200, 20, 20);
    SetAreas(1, {area, area});
    CDialogButtonPress scan(1011);
    EXPECT_EQ(m_drv->ShowScanParamDialog(1), 1);
    EXPECT_NE(scan.Pressed(), nullptr);
    ASSERT_TRUE(m_rec.WaitForEnd(60s));
    EXPECT_EQ(m_rec.Begins(), std::vector<int>{1});
    EXPECT_EQ(m_rec.Ends(), std::vector<int>{1});
    EXPECT_FALSE(m_rec.Lines().empty());
}

} // namespace
