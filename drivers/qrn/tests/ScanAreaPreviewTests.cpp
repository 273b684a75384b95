// The scan-area dialogs against the simulated machine: the preview scan
// (its block, the top it sets, the end on empty lines, Cancel, mode 0's
// parameters given back) and ShowScanParamDialog around the dialogs, whose
// Scan runs the scan set in them.
#include "SimConnection.h"

#include "drivers/framework/ScanContext.h"
#include "drivers/framework/ScanDataQueue.h"
#include "drivers/framework/tests/ScanRecorder.h"
#include "drivers/qrn/QRNDrv.h"
#include "drivers/qrn/QRNRecords.h"
#include "drivers/qrn/setarea/SetArea3DPlanarDlg.h"
#include "drivers/qrn/setarea/SetArea3DRotaryDlg.h"
#include "platform/core/ScriptedMessageBox.h"
#include "platform/core/resources/Language.h"
#include "platform/ui/QtApplication.h"
#include "platform/ui/frames/FrameMessages.h"
#include "platform/ui/frames/Menu.h"
#include "platform/ui/frames/SystemMenu.h"
#include "platform/ui/tests/ScriptedModal.h"
#include "tools/qrn-sim/QrnSimulator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using CScriptedRotaryDlg = CScripted<CSetArea3DRotaryDlg>;
using CScriptedPlanarDlg = CScripted<CSetArea3DPlanarDlg>;

// The driver with its dialogs made scriptable.
class CScriptedQRNDrv : public CQRNDrv {
public:
    // Copied into every rotary dialog as it is made, so it must be set before ShowScanParamDialog
    // is called; an empty function gives the dialog no script.
    std::function<void(CScriptedRotaryDlg&)> rotary;
    std::function<void(CScriptedPlanarDlg&)> planar;
    // Every mode passed to CreateScanAreaDialog, in call order, so a test can check how many
    // dialogs were made and for which modes.
    std::vector<int> modes;

protected:
    // Mode 0 gets the rotary dialog and any other mode, negative ones included, gets the planar
    // one; each dialog gets its own copy of the matching script.
    CSetAreaBaseDlg* CreateScanAreaDialog(int mode) override {
        modes.push_back(mode);
        if (mode == 0) {
            auto* dialog = new CScriptedRotaryDlg;
            dialog->script = rotary;
            return dialog;
        }
        auto* dialog = new CScriptedPlanarDlg;
        dialog->script = planar;
        return dialog;
    }
};

// Close of the dialog's system menu can be chosen (neither greyed nor disabled).
bool CloseEnabled(CWnd& dialog) {
    // A dialog without a system menu counts as having Close unavailable, as does a Close item that
    // is greyed or disabled.
    CMenu* menu = GetSystemMenu(&dialog, FALSE);
    return menu != nullptr &&
           (menu->GetMenuState(SC_CLOSE, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED)) == 0;
}

class ScanAreaOnSim : public ::testing::Test {
protected:
    // The Qt application must exist before any dialog is made. English resources are needed so the
    // dialog texts the tests compare, such as "-- min.", match.
    void SetUp() override {
        ui::EnsureQtApplication();
        SetResourceLanguage("en");
    }
    // A default config gives the simulator's normal replies; the tests that need empty lines or
    // stalls pass their own.
    void Connect(QrnSimConfig config = {}) { ConnectToSim(m_drv, m_sim, m_rec, config, 300); }
    // Stops any scan a failed test left running and clears the queue, the abort flag and the
    // language, so the next test does not start with them.
    void TearDown() override {
        if (IsScanRunning())
            m_drv.StopScanning();
        GetScanDataQueue().Clear();
        ScanAbortFlag() = FALSE;
        SetResourceLanguage(nullptr);
    }
    // Mode 0's block as the driver holds it.
    std::vector<int32_t> Block(int mode) {
        // The first call, with no buffer and a size of zero, returns the block's size in bytes.
        // The second call fills the buffer. The block is stored as 32-bit words, so an 88-byte
        // block becomes 22 words.
        const int size = m_drv.GetScanParam(mode, nullptr, 0);
        std::vector<int32_t> words(static_cast<size_t>(size) / 4);
        m_drv.GetScanParam(mode, reinterpret_cast<tagSCAN_PARAM*>(words.data()),
                           static_cast<unsigned>(size));
        return words;
    }
    void SetRotaryArea(const tagSCAN_AREA& area) {
        // A fatal ASSERT here returns only from this helper, so the calling test carries on after
        // a failed SetScanParam.
        const std::vector<int32_t> block = MakeScanBlock({area});
        ASSERT_TRUE(m_drv.SetScanParam(0, reinterpret_cast<const tagSCAN_PARAM*>(block.data())));
    }
    // Clicks Preview and waits for the preview's end.
    static bool Preview(CScriptedRotaryDlg& d) {
        d.Click(IDC_PREVIEW);
        // Returns false if the preview is still running when the limit is reached, so callers can
        // assert that it ended.
        return PumpMessagesUntil([&] { return !d.IsPreviewRunning(); }, 30000);
    }

    std::unique_ptr<CQrnSimulator> m_sim;
    ScanRecorder m_rec;
    ScriptedMessageBox m_boxes;
    CScriptedQRNDrv m_drv;
};

// The area covers angles 900 to 1800 and heights 1000 to 1900, so the new top has to fall inside
// that height range.
TEST_F(ScanAreaOnSim, APreviewSetsTheTopToTheLastHeightWithData) {
    Connect();
    SetRotaryArea(MakeBoxArea(900, 1000, 1800, 1900, 0, 36, 40));
    const std::vector<int32_t> before = Block(0);
    int expected = 0, top = 0, points = 0;
    bool ended = false, finished = false;
    std::vector<bool> enabledWhileRunning;
    m_drv.rotary = [&](CScriptedRotaryDlg& d) {
        d.Click(IDC_PREVIEW);
        // Waiting for the first received line means the button states below are sampled while the
        // preview is still running.
        PumpMessagesUntil([&] { return d.GetReceivedLines() > 0; }, 30000);
        // Control id 2 is Cancel's, and its state is checked along with the named buttons.
        enabledWhileRunning = {d.Enabled(IDC_PREVIEW), d.Enabled(IDC_SCAN), d.Enabled(2),
                               CloseEnabled(d)};
        ended = PumpMessagesUntil([&] { return !d.IsPreviewRunning(); }, 30000);
        expected = d.GetExpectedLines();
        top = d.GetPreviewTop();
        finished = d.IsPreviewFinished();
        points = static_cast<int>(m_drv.GetPreviewPoints().GetSize());
        EXPECT_TRUE(d.Enabled(IDC_PREVIEW));
        EXPECT_TRUE(CloseEnabled(d)) << "Close comes back with the buttons";
        // OK hands the dialog's area, with the top the preview set, back to the driver.
        d.End(IDOK);
    };
    // The return value is 1 here and also in the tests that end with Cancel, so it does not show
    // which button closed the dialog.
    EXPECT_EQ(m_drv.ShowScanParamDialog(0), 1);
    ASSERT_TRUE(ended);
    EXPECT_EQ(enabledWhileRunning, (std::vector<bool>{false, false, false, false}))
        << "Preview, Scan, Cancel and the system menu's Close";
    // 900 steps at 8 mm (320 steps) a turn: 3 lines of the whole turn.
    EXPECT_EQ(expected, 3);
    EXPECT_TRUE(finished);
    EXPECT_GT(points, 0);
    EXPECT_TRUE(m_sim->WaitForCommand("PT18,320;", 1, 2000)) << "1.8 degrees, 8 mm";
    const std::vector<int32_t> after = Block(0);
    // GetScanAreaAt takes a non-const pointer. The cast only reaches into the local copy of the
    // block, never the driver's copy.
    const tagSCAN_AREA* area =
        GetScanAreaAt(reinterpret_cast<tagSCAN_PARAM*>(const_cast<int32_t*>(after.data())), 0);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->y2, top) << "the dialog's area, taken by the driver";
    EXPECT_GE(top, 1000);
    EXPECT_LE(top, 1900);
    EXPECT_EQ(area->x1, 900) << "the angles stay";
    EXPECT_EQ(area->x2, 1800);
    // The same size means that OK changed values inside the area and did not add or remove any
    // areas.
    EXPECT_EQ(before.size(), after.size());
    // The preview's lines do not pass through the begin callbacks that the recorder counts.
    EXPECT_TRUE(m_rec.Begins().empty()) << "the program's callbacks are not called";
}

// With every sample invalid, no line has data, so the top is set from the start height alone.
TEST_F(ScanAreaOnSim, ThreeEmptyLinesEndThePreviewFiveMillimetresAboveTheLastData) {
    QrnSimConfig config;
    config.invalidEvery = 1; // nothing measured
    Connect(config);
    SetRotaryArea(MakeBoxArea(0, 2000, 3600, 4000, 0, 36, 40));
    const std::vector<int32_t> before = Block(0);
    int top = -1, y1 = -1, received = -1;
    m_drv.rotary = [&](CScriptedRotaryDlg& d) {
        ASSERT_TRUE(Preview(d));
        EXPECT_TRUE(d.IsPreviewFinished());
        received = d.GetReceivedLines();
        const tagSCAN_AREA* area = d.GetParam()->GetArea(0);
        top = area->y2;
        y1 = area->y1;
        // The top is read from the dialog before Cancel, so it is the preview's value, not the
        // driver's.
        d.End(IDCANCEL);
    };
    EXPECT_EQ(m_drv.ShowScanParamDialog(0), 1);
    // At 40 steps a millimetre, 5 mm is 200 steps above y1 = 2000.
    EXPECT_EQ(top, 2000 + 200) << "the start height and 5 mm";
    EXPECT_EQ(y1, 2000);
    EXPECT_EQ(received, 0);
    EXPECT_EQ(Block(0), before) << "cancelled: mode 0 keeps its areas";
    EXPECT_TRUE(m_drv.GetPreviewPoints().IsEmpty());
}

// With every reply stalled and silent, the preview cannot end on its own. Only the Cancel posted
// below can end it.
TEST_F(ScanAreaOnSim, CancelOfTheProgressStopsThePreview) {
    QrnSimConfig config;
    config.stallEvery = 1;
    config.stallReply = QrnSimStallReply::SILENT;
    Connect(config);
    SetRotaryArea(MakeBoxArea(0, 0, 3600, 4000, 0, 36, 40));
    const std::vector<int32_t> before = Block(0);
    bool ended = false, finished = true;
    m_drv.rotary = [&](CScriptedRotaryDlg& d) {
        EXPECT_TRUE(CloseEnabled(d));
        d.Click(IDC_PREVIEW);
        // Preview going disabled marks the moment the preview has started.
        PumpMessagesUntil([&] { return !d.Enabled(IDC_PREVIEW); }, 10000);
        EXPECT_FALSE(CloseEnabled(d)) << "greyed for the preview's length";
        // The progress dialog's Cancel.
        d.PostMessage(WM_PREVIEWCANCEL);
        ended = PumpMessagesUntil([&] { return !d.IsPreviewRunning(); }, 30000);
        finished = d.IsPreviewFinished();
        EXPECT_TRUE(CloseEnabled(d)) << "a cancelled preview gives Close back";
        d.End(IDCANCEL);
    };
    EXPECT_EQ(m_drv.ShowScanParamDialog(0), 1);
    EXPECT_TRUE(ended);
    // A cancelled preview has stopped running but is not counted as finished.
    EXPECT_FALSE(finished);
    EXPECT_FALSE(IsScanRunning());
    EXPECT_EQ(Block(0), before);
}

// The entered fields are in millimetres. Scan closes the dialog and starts a scan of the area
// typed in, not of the area set before.
TEST_F(ScanAreaOnSim, ScanRunsTheAreaSetInTheDialog) {
    Connect();
    SetRotaryArea(MakeBoxArea(0, 0, 3600, 4000, 0, 36, 40));
    m_drv.rotary = [&](CScriptedRotaryDlg& d) {
        d.Enter(IDC_AREA_Y1, "1"); // millimetres: 40 steps
        d.Enter(IDC_AREA_Y2, "3"); // 120 steps
        d.Enter(IDC_PITCH_Y, "1"); // 40 steps
        d.Click(IDC_SCAN);
    };
    EXPECT_EQ(m_drv.ShowScanParamDialog(0), 1);
    ASSERT_TRUE(m_rec.WaitForEnd(30s));
    // A single end, reported as 1, for the one scan.
    EXPECT_EQ(m_rec.Ends(), std::vector<int>{1});
    EXPECT_EQ(m_rec.Lines().size(), 3u) << "heights 40, 80 and 120";
    // The command string is compared byte for byte with what the driver sent.
    EXPECT_TRUE(m_sim->WaitForCommand("IW2,0,40,0,3600,120,5000;", 1, 2000));
    // Only one dialog is made, even though the scan runs after it closes.
    EXPECT_EQ(m_drv.modes, std::vector<int>{0});
}

TEST_F(ScanAreaOnSim, UpdateShowsTheMachinesEstimateInWholeMinutes) {
    Connect();
    SetRotaryArea(MakeBoxArea(0, 0, 3600, 40, 0, 36, 40));
    const std::vector<int32_t> before = Block(0);
    std::vector<std::string> texts;
    m_drv.rotary = [&](CScriptedRotaryDlg& d) {
        // Before any update the field shows no estimate.
        texts.push_back(d.Text(IDC_ESTIMATED_TIME));
        d.Click(IDC_UPDATE_TIME);
        texts.push_back(d.Text(IDC_ESTIMATED_TIME));
        // Only the dialog's field changes here. The driver's block stays as it was before.
        d.Enter(IDC_AREA_Y2, "100"); // 4000 steps: 101 lines of 101 samples
        d.Click(IDC_UPDATE_TIME);
        texts.push_back(d.Text(IDC_ESTIMATED_TIME));
        d.End(IDCANCEL);
    };
    EXPECT_EQ(m_drv.ShowScanParamDialog(0), 1);
    // The machine answers a second per 50 samples and one more: 5 s, then 205 s.
    EXPECT_EQ(texts, (std::vector<std::string>{"-- min.", "< 1 min.", "4 min."}));
    EXPECT_EQ(Block(0), before) << "the estimate puts the mode's areas back";
}

// Mode 1 gets the planar dialog, whose parameters hold mode 1's four default surfaces.
TEST_F(ScanAreaOnSim, EveryModeButTheFirstGetsThePlanarDialog) {
    Connect();
    int surfaces = 0;
    m_drv.planar = [&](CScriptedPlanarDlg& d) {
        surfaces = d.GetParam()->GetAreaCount();
        d.End(IDCANCEL);
    };
    EXPECT_EQ(m_drv.ShowScanParamDialog(1), 1);
    EXPECT_EQ(m_drv.modes, std::vector<int>{1});
    EXPECT_EQ(surfaces, 4);
    // Cancel in the planar dialog starts no scan, so no end arrives within the wait.
    EXPECT_FALSE(m_rec.WaitForEnd(200ms)) << "no scan";
}

} // namespace
