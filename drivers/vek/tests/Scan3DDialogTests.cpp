// End to end on the simulated turntable machine VEK-0R: ShowScanParamDialog
// opens the rotary dialog for mode 0 and the planar dialog for mode 1, and
// their Scan button scans what they were set to from the simulator.
#include "SimulatedMachine.h"
#include "platform/ui/tests/ScriptedModal.h"

#include "drivers/vek/setarea3d/SetArea3DPlanarHDlg.h"
#include "drivers/vek/setarea3d/SetArea3DRotaryHDlg.h"
#include "platform/core/ScriptedMessageBox.h"
#include "platform/core/resources/Language.h"
#include "platform/ui/QtApplication.h"
#include "platform/ui/controls/Controls.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using CScriptedRotaryDlg = CScripted<CSetArea3DRotaryHDlg>;
using CScriptedPlanarDlg = CScripted<CSetArea3DPlanarHDlg>;

// The driver's own choice of dialog, each made scriptable.
class CScripted3DDrv : public CVEKDrv {
public:
    // Each script is copied into the dialog when the driver creates it, so a test must set it
    // before calling ShowScanParamDialog.
    std::function<void(CScriptedRotaryDlg&)> rotary;
    std::function<void(CScriptedPlanarDlg&)> planar;
    // Records the kind of each dialog the driver chose, in order, so tests can check which one a
    // mode opened.
    std::vector<std::string> shown;

protected:
    // Asks the base driver which dialog it would open, then returns a new scripted dialog of the
    // same type in its place. If the base returns neither type, this returns null.
    CSetAreaBaseDlg* CreateScanAreaDialog(int mode) override {
        // The unique_ptr deletes the base driver's dialog on every path, because only its type is
        // used.
        std::unique_ptr<CSetAreaBaseDlg> chosen(CVEKDrv::CreateScanAreaDialog(mode));
        if (dynamic_cast<CSetArea3DRotaryHDlg*>(chosen.get()) != nullptr) {
            shown.push_back("rotary");
            auto* dialog = new CScriptedRotaryDlg;
            dialog->script = rotary;
            return dialog;
        }
        if (dynamic_cast<CSetArea3DPlanarHDlg*>(chosen.get()) != nullptr) {
            shown.push_back("planar");
            auto* dialog = new CScriptedPlanarDlg;
            dialog->script = planar;
            return dialog;
        }
        return nullptr;
    }
};

class Scan3DDialog : public ::testing::Test {
protected:
    // The scripted driver must be installed before Connect so that the connected machine uses it.
    // Two scan modes are asserted so that tests can rely on mode 0 (rotary) and mode 1 (planar).
    void SetUp() override {
        ui::EnsureQtApplication();
        SetResourceLanguage("en");
        m_machine.m_pDrv = std::make_unique<CScripted3DDrv>();
        VekSimConfig config;
        config.firmware = "V1.00 VEK-0R";
        ASSERT_TRUE(m_machine.Connect(config));
        ASSERT_EQ(Drv().GetNumberOfScanModes(), 2);
    }
    void TearDown() override { SetResourceLanguage(nullptr); }
    // The static_cast holds because SetUp installed a CScripted3DDrv.
    CScripted3DDrv& Drv() { return static_cast<CScripted3DDrv&>(m_machine.Driver()); }
    // The result of GetArea is dereferenced, so i must name an existing area of the mode.
    const tagSCAN_AREA& Area(int mode, int i) {
        return *Drv().GetScanParamObject(mode)->GetArea(i);
    }

    SimulatedMachine m_machine;
    ScriptedMessageBox m_boxes;
};

TEST_F(Scan3DDialog, RotaryScanSetInTheDialogRunsOnTheMachine) {
    Drv().rotary = [](CScriptedRotaryDlg& d) {
        d.Enter(IDC_AREA_X1, "10");
        d.Enter(IDC_AREA_X2, "20"); // mm
        d.Enter(IDC_AREA_Y1, "0");
        d.Enter(IDC_AREA_Y2, "20"); // degrees
        d.Enter(IDC_PITCH_X, "1");
        d.Click(IDC_SCAN);
    };
    // The call returns before the simulated scan has ended, hence the WaitForEnd below. It returns
    // 1 in the cancel test as well, so 1 alone does not show that a scan ran.
    EXPECT_EQ(Drv().ShowScanParamDialog(0), 1);
    EXPECT_EQ(Drv().shown, std::vector<std::string>{"rotary"});
    ASSERT_TRUE(m_machine.m_rec.WaitForEnd(60s));
    EXPECT_EQ(m_machine.m_rec.Begins(), std::vector<int>{0});
    EXPECT_EQ(m_machine.m_rec.Ends(), std::vector<int>{1});
    const tagSCAN_AREA& area = Area(0, 0);
    // The 10 mm and 20 mm typed for x read back as 400 and 800 steps, which is 40 steps per
    // millimetre on this machine.
    EXPECT_EQ(area.x1, 400);
    EXPECT_EQ(area.x2, 800);
    const auto lines = m_machine.m_rec.Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(static_cast<int>(lines.size()), area.nLines);
    for (const auto& line : lines) {
        EXPECT_FALSE(line.empty());
    }
}

TEST_F(Scan3DDialog, PlanarScanOfTwoSurfacesRunsOnTheMachine) {
    Drv().planar = [](CScriptedPlanarDlg& d) {
        auto* combo = dynamic_cast<CComboBox*>(d.GetDlgItem(IDC_PLANAR_SURFACES));
        // SetCurSel only changes the selection. The CBN_SELCHANGE is sent by hand so that the
        // dialog reacts as it would to a user's choice.
        combo->SetCurSel(1);
        d.Notify(IDC_PLANAR_SURFACES, CBN_SELCHANGE);
        d.Enter(IDC_AREA_X1, "10");
        d.Enter(IDC_AREA_X2, "20");
        d.Enter(IDC_PLANAR_DEPTH, "4");
        d.Click(IDC_SCAN);
    };
    EXPECT_EQ(Drv().ShowScanParamDialog(1), 1);
    EXPECT_EQ(Drv().shown, std::vector<std::string>{"planar"});
    ASSERT_TRUE(m_machine.m_rec.WaitForEnd(60s));
    EXPECT_EQ(m_machine.m_rec.Begins(), std::vector<int>{1});
    EXPECT_EQ(m_machine.m_rec.Ends(), std::vector<int>{1});
    ASSERT_EQ(Drv().GetScanParamObject(1)->GetAreaCount(), 2);
    // Index 1 of the combo gave two surfaces, and the x2 typed once is shared by both.
    EXPECT_EQ(Area(1, 1).x2, Area(1, 0).x2);
    EXPECT_FALSE(m_machine.m_rec.Lines().empty());
}

TEST_F(Scan3DDialog, CancelKeepsTheModesParameters) {
    const tagSCAN_AREA before = Area(1, 0);
    const int surfaces = Drv().GetScanParamObject(1)->GetAreaCount();
    Drv().planar = [](CScriptedPlanarDlg& d) {
        d.Enter(IDC_AREA_X2, "20");
        d.End(IDCANCEL);
    };
    Drv().rotary = [](CScriptedRotaryDlg& d) { d.End(IDCANCEL); };
    // Mode 5 is out of range and falls back to mode 0, which is why "rotary" is shown first.
    EXPECT_EQ(Drv().ShowScanParamDialog(5), 1); // out of range: mode 0
    EXPECT_EQ(Drv().ShowScanParamDialog(1), 1);
    EXPECT_EQ(Drv().shown, (std::vector<std::string>{"rotary", "planar"}));
    EXPECT_EQ(Drv().GetScanParamObject(1)->GetAreaCount(), surfaces);
    EXPECT_EQ(Area(1, 0).x2, before.x2);
    // A short wait that sees no end confirms that neither cancelled dialog started a scan.
    EXPECT_FALSE(m_machine.m_rec.WaitForEnd(200ms)) << "no scan";
}

} // namespace
