// The rectangle dialog (template 2005) on the simulated plane machine: its
// controls, the area list with Add and Delete at the dialog's limits, the
// corner and value spins, the Z-upper limit, areas picked in the program's
// view, the joystick button assignment kept in the settings, the port, the
// machine actions and the controls' pop-up help; then ShowScanParamDialog
// around it: the result kept or dropped, and a scan started by the Scan
// button.
#include "SimulatedMachine.h"
#include "platform/ui/tests/ScriptedModal.h"

#include "drivers/framework/ScanParam.h"
#include "drivers/vek/AreaObjectRect.h"
#include "drivers/vek/SetAreaRectDlg.h"
#include "drivers/vek/VEKDrvApp.h"
#include "drivers/vek/ViewScreenRect.h"
#include "platform/core/ScriptedMessageBox.h"
#include "platform/core/resources/Language.h"
#include "platform/core/system/KeyState.h"
#include "platform/core/tests/ScopedEnv.h"
#include "platform/core/tests/TempFolder.h"
#include "platform/ui/QtApplication.h"
#include "platform/ui/dialogs/HtmlHelp.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace std::chrono_literals;

// The rectangle dialog, noting each help request it answered and whether
// the control's pop-up help was shown.
class CHelpNotingRectDlg : public CSetAreaRectDlg {
public:
    // Appended in the order help requests arrive; the F1 test compares the whole vector, so each
    // request must add exactly one entry.
    std::vector<std::pair<int, BOOL>> m_helps; // (control id, shown)

protected:
    // Calls the dialog's own handler first and records its answer unchanged; iCtrlId is taken from
    // the request as sent, which for the menu-item request in the F1 test is 0.
    BOOL OnHelpInfo(HELPINFO* info) override {
        const BOOL shown = CSetAreaRectDlg::OnHelpInfo(info);
        m_helps.push_back({info->iCtrlId, shown});
        return shown;
    }
};
using CScriptedRectDlg = CScripted<CHelpNotingRectDlg>;

// 10 mm of the simulated machine (1016 steps an inch).
constexpr int kTenMm = 400;
constexpr int kClipX2 = 12192;
constexpr int kClipY2 = 8128;

// Each test gets its own settings and joystick folders through the environment, a freshly
// connected simulated machine, and scripted message boxes whose calls the tests read back.
class SetAreaRectDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The Qt application must exist before any dialog is built, and English resources make the
        // caption, unit and message texts compare as the English strings below.
        ui::EnsureQtApplication();
        SetResourceLanguage("en");
        ASSERT_TRUE(m_machine.Connect());
    }
    void TearDown() override { SetResourceLanguage(nullptr); }

    // Hands the areas to the driver as the program does before a dialog.
    void SetAreas(const std::vector<tagSCAN_AREA>& areas, int rescan = 0, int zUpper = 0) {
        // The header sits at the start of the int32 block, so its fields are set in place before
        // the whole block goes to mode 0.
        std::vector<int32_t> block = MakeScanBlock(areas);
        auto* header = reinterpret_cast<tagSCAN_PARAM*>(block.data());
        header->bRescan = rescan;
        header->bZUpper = zUpper;
        // This point (2000, 4000) is what the Z-upper tests later expect as the view's handle and
        // in the H command sent to the machine.
        header->ptZUpperX = 2000;
        header->ptZUpperY = 4000;
        ASSERT_TRUE(m_machine.Driver().SetScanParam(0, header));
    }
    // Runs the dialog on the driver's parameters of mode 0.
    INT_PTR Run(std::function<void(CScriptedRectDlg&)> script, BOOL metric = 1) {
        // Run uses EXPECT rather than ASSERT because it returns a value, so a failed firmware
        // query or Init is reported but the dialog still runs.
        CFirmVersion firmware;
        EXPECT_TRUE(m_machine.Driver().GetFirmVersionRecord(&firmware));
        // Each call replaces the previous dialog, so Area, AreaCount and m_dialog read only the
        // dialog of the latest Run.
        m_dialog = std::make_unique<CScriptedRectDlg>();
        EXPECT_TRUE(m_dialog->Init(0, m_machine.Driver().GetScanParamObject(0), &firmware, metric,
                                   &m_machine.Driver()));
        m_dialog->script = std::move(script);
        return m_dialog->DoModal();
    }
    // These read the dialog's parameters, so after a Run they show the areas as the script left
    // them, also after a cancel.
    const tagSCAN_AREA& Area(int i) const { return *m_dialog->GetParam()->GetArea(i); }
    int AreaCount() const { return m_dialog->GetParam()->GetAreaCount(); }

    // m_folder is declared before m_env because members are built in declaration order and m_env's
    // initialiser takes its paths.
    TempFolder m_folder;
    ScopedEnv m_env{{"SKAVO_CONFIG_HOME", m_folder.Path("config").c_str()},
                    {"SKAVO_JOYSTICK_DIR", m_folder.Path("").c_str()}};
    SimulatedMachine m_machine;
    ScriptedMessageBox m_boxes;
    std::unique_ptr<CScriptedRectDlg> m_dialog;
};

TEST_F(SetAreaRectDlgTest, ControlsShowTheCurrentArea) {
    // At 1016 steps an inch, x1 1016 shows as 25.4 mm, y2 4064 as 101.6 mm and pitch x 40 as 1.00
    // mm; the second area only makes the list two long.
    SetAreas({MakeBoxArea(1016, 2032, 3048, 4064, 600, 40, 20),
              MakeBoxArea(0, 0, 2000, 2000, 800, 10, 10)});
    std::string caption, x1, y2, pitchX, z, unit, list;
    bool joystickHidden = false, fine = false, manual = false;
    int iconButtons = 0;
    Run([&](CScriptedRectDlg& d) {
        caption = d.GetWindowText();
        // A button counts only when it is a CButton with an icon and the BS_ICON style; the bool
        // adds 1 per such button, so all five give 5.
        for (int id : {int{IDC_RECT_SELECT}, int{IDC_RECT_SHIFT}, int{IDC_RECT_ZOOM},
                       int{IDC_RECT_FIT}, int{IDC_RECT_ZUPPER_MEASURE}}) {
            auto* button = dynamic_cast<CButton*>(d.GetDlgItem(id));
            iconButtons += button != nullptr && button->GetIcon() != nullptr &&
                           (button->GetStyle() & BS_ICON) != 0;
        }
        x1 = d.Text(IDC_RECT_X1);
        y2 = d.Text(IDC_RECT_Y2);
        pitchX = d.Text(IDC_RECT_PITCH_X);
        z = d.Text(IDC_RECT_Z);
        unit = d.Text(IDC_RECT_UNIT_Y2);
        auto* areas = dynamic_cast<CListBox*>(d.GetDlgItem(IDC_RECT_AREA_LIST));
        // Packed as count:text of the second item:selection, so "2:2:0" means two areas, the
        // second listed as 2 and the first selected.
        list = std::to_string(areas->GetCount()) + ":" + areas->GetItemText(1).GetString() + ":" +
               std::to_string(areas->GetCurSel());
        joystickHidden = !d.Visible(IDC_RECT_JOYSTICK);
        fine = d.Checked(IDC_RECT_FINE) && !d.Checked(IDC_RECT_DRAFT);
        manual = d.Checked(IDC_RECT_MANUAL_AREA);
        d.End(IDCANCEL);
    });
    EXPECT_EQ(caption, "Settings for Scanning");
    EXPECT_EQ(iconButtons, 5) << "the mode, Fit and Z-upper buttons show their icons";
    EXPECT_EQ(x1, "25.4");
    EXPECT_EQ(y2, "101.6");
    EXPECT_EQ(pitchX, "1.00");
    EXPECT_EQ(unit, "mm");
    EXPECT_EQ(list, "2:2:0");
    EXPECT_TRUE(joystickHidden) << "no joystick: hidden, and with one too";
    EXPECT_TRUE(fine);
    EXPECT_TRUE(manual);
    EXPECT_FALSE(z.empty());
    std::string inch;
    // A second dialog in inches: the same x1 of 1016 steps reads 1.000 with the unit label inch.
    Run(
        [&](CScriptedRectDlg& d) {
            inch = d.Text(IDC_RECT_UNIT_X1) + " " + d.Text(IDC_RECT_X1);
            d.End(IDCANCEL);
        },
        0);
    EXPECT_EQ(inch, "inch 1.000");
}

TEST_F(SetAreaRectDlgTest, AddAndDeleteStopAtTenAndOneArea) {
    std::vector<tagSCAN_AREA> nine(9, MakeBoxArea(1000, 1000, 2000, 2000, 600, 10, 10));
    SetAreas(nine);
    bool addAtNine = false, addAtTen = true, deleteAtTen = false;
    int current = -1;
    Run([&](CScriptedRectDlg& d) {
        addAtNine = d.Enabled(IDC_RECT_ADD);
        d.Click(IDC_RECT_ADD);
        addAtTen = d.Enabled(IDC_RECT_ADD);
        deleteAtTen = d.Enabled(IDC_RECT_DELETE);
        // The added area becomes current at index 9, the end of the list.
        current = d.GetCurArea();
        d.Click(IDC_RECT_ADD); // refused beyond the limit
        d.End(IDCANCEL);
    });
    EXPECT_TRUE(addAtNine);
    EXPECT_FALSE(addAtTen);
    EXPECT_TRUE(deleteAtTen);
    EXPECT_EQ(current, 9);
    EXPECT_EQ(AreaCount(), 10);

    // With a single area Delete is disabled, and clicking it leaves the area in place.
    SetAreas({MakeBoxArea(1000, 1000, 2000, 2000, 600, 10, 10)});
    bool deleteAtOne = true;
    Run([&](CScriptedRectDlg& d) {
        deleteAtOne = d.Enabled(IDC_RECT_DELETE);
        d.Click(IDC_RECT_DELETE);
        d.End(IDCANCEL);
    });
    EXPECT_FALSE(deleteAtOne);
    EXPECT_EQ(AreaCount(), 1);
}

TEST_F(SetAreaRectDlgTest, AddPlacesTheCopyTenMillimetresAway) {
    SetAreas({MakeBoxArea(1000, 1000, 2000, 2000, 600, 10, 10),
              MakeBoxArea(10000, 7000, kClipX2, kClipY2, 600, 10, 10),
              MakeBoxArea(0, 100, kClipX2, 900, 600, 10, 10)});
    Run([&](CScriptedRectDlg& d) {
        // Selecting each source before Add makes it the area copied; the copies land at indices 3,
        // 4 and 5 in source order.
        for (int source = 0; source < 3; ++source) {
            d.SelectListItem(IDC_RECT_AREA_LIST, source);
            d.Click(IDC_RECT_ADD);
        }
        d.End(IDCANCEL);
    });
    // kTenMm is 400 steps, so area 0's copy starts at x1 1400, area 1's at x1 9600, and area 2's
    // keeps x 0 to kClipX2 while y1 moves to 500.
    ASSERT_EQ(AreaCount(), 6);
    EXPECT_EQ(Area(3).x1, 1000 + kTenMm); // room toward x2 and y2
    EXPECT_EQ(Area(3).y2, 2000 + kTenMm);
    EXPECT_EQ(Area(4).x1, 10000 - kTenMm); // at the far edges: toward x1 and y1
    EXPECT_EQ(Area(4).x2, kClipX2 - kTenMm);
    EXPECT_EQ(Area(4).y1, 7000 - kTenMm);
    EXPECT_EQ(Area(5).x1, 0); // the whole width: on the source in x
    EXPECT_EQ(Area(5).x2, kClipX2);
    EXPECT_EQ(Area(5).y1, 100 + kTenMm);
}

TEST_F(SetAreaRectDlgTest, DeletingTheFirstAreaMakesTheLastCurrent) {
    SetAreas({MakeBoxArea(0, 0, 1000, 1000, 600, 10, 10),
              MakeBoxArea(2000, 0, 3000, 1000, 600, 10, 10),
              MakeBoxArea(4000, 0, 5000, 1000, 600, 10, 10)});
    int current = -1, viewSelected = -2;
    std::string x1;
    Run([&](CScriptedRectDlg& d) {
        // Delete removes the current area 0; the others shift down, and the current index goes to
        // 1, the old third area, rather than staying at 0.
        d.Click(IDC_RECT_DELETE);
        current = d.GetCurArea();
        viewSelected = d.GetView()->GetSelected();
        x1 = d.Text(IDC_RECT_X1);
        d.End(IDCANCEL);
    });
    EXPECT_EQ(current, 1);
    EXPECT_EQ(viewSelected, 1);
    EXPECT_EQ(Area(1).x1, 4000);
    // x1 4000 steps at 1016 steps an inch is 100.0 mm, so the edits show the new current area.
    EXPECT_EQ(x1, "100.0");
}

TEST_F(SetAreaRectDlgTest, SpinsStepCornersAndKeepTheMinimumSize) {
    // The area is 200 steps wide, the minimum width, so a spin that would narrow it is held back.
    SetAreas({MakeBoxArea(1000, 1000, 1200, 2000, 600, 10, 10)});
    Run([&](CScriptedRectDlg& d) {
        d.Spin(IDC_RECT_SPIN_X1, true); // x1 up into a 200-step area: x2 keeps its place
        d.Spin(IDC_RECT_SPIN_Y2, true);
        d.Spin(IDC_RECT_SPIN_Z, true);
        d.End(IDC_SCAN);
    });
    const tagSCAN_AREA& area = Area(0);
    // x1 ends at 1000, where it started, since the area cannot go below 200 steps wide, while y2
    // and z1 simply grew.
    EXPECT_EQ(area.x2, 1200);
    EXPECT_EQ(area.x1, 1200 - 200) << "5 mm at 1016 steps an inch is 200 steps";
    EXPECT_GT(area.y2, 2000);
    EXPECT_GT(area.z1, 600);
}

TEST_F(SetAreaRectDlgTest, TheZUpperCheckBoxPlacesTheHandleOnTheCurrentArea) {
    SetAreas({MakeBoxArea(1000, 2000, 3000, 6000, 600, 10, 10)});
    bool measureOff = true, measureOn = false;
    int handle[2] = {0, 0};
    Run([&](CScriptedRectDlg& d) {
        // Measure stays disabled until the Z-upper box is checked.
        measureOff = d.Enabled(IDC_RECT_ZUPPER_MEASURE);
        d.Check(IDC_RECT_ZUPPER, TRUE);
        measureOn = d.Enabled(IDC_RECT_ZUPPER_MEASURE);
        d.ViewRect()->GetZUpperPoint(handle);
        d.Check(IDC_RECT_ZUPPER, FALSE);
        d.End(IDC_SCAN);
    });
    EXPECT_FALSE(measureOff);
    EXPECT_TRUE(measureOn);
    EXPECT_EQ(handle[0], 2000);
    EXPECT_EQ(handle[1], 4000);
    const tagSCAN_PARAM& header = *m_dialog->GetParam()->GetParam();
    EXPECT_EQ(header.bZUpper, 0);
    EXPECT_EQ(header.ptZUpperX, 2000) << "unchecking keeps the point";
    EXPECT_EQ(header.ptZUpperY, 4000);
}

TEST_F(SetAreaRectDlgTest, TheZUpperLimitIsMeasuredOrItsFailureShown) {
    SetAreas({MakeBoxArea(1000, 2000, 3000, 6000, 600, 10, 10)}, 0, 1);
    Run([&](CScriptedRectDlg& d) {
        d.Click(IDC_RECT_ZUPPER_MEASURE);
        d.End(IDCANCEL);
    });
    // The measurement sends the H command with the stored point, waited for up to 3000 ms, and
    // shows no message box on success.
    EXPECT_TRUE(m_machine.m_sim->WaitForCommand("H2000,4000;", 1, 3000));
    EXPECT_TRUE(m_boxes.Calls().empty());
    m_machine.m_sim->Unplug(); // the line goes dead
    // With the simulator unplugged the same click fails, and the failure reaches the user as the
    // first scripted message box.
    Run([&](CScriptedRectDlg& d) {
        d.Click(IDC_RECT_ZUPPER_MEASURE);
        d.End(IDCANCEL);
    });
    ASSERT_FALSE(m_boxes.Calls().empty());
    EXPECT_EQ(m_boxes.Calls()[0].text, CString("Cannot communicate with present scanner."));
}

TEST_F(SetAreaRectDlgTest, AreasPickedInTheProgramKeepTheirGeometry) {
    SetAreas(
        {MakeBoxArea(0, 0, 1000, 1000, 600, 10, 10), MakeBoxArea(2000, 0, 3000, 1000, 700, 20, 20)},
        1);
    bool locked = false, handles = true;
    Run([&](CScriptedRectDlg& d) {
        locked = !d.Enabled(IDC_RECT_ADD) && !d.Enabled(IDC_RECT_DELETE) &&
                 !d.Enabled(IDC_RECT_X1) && !d.Enabled(IDC_RECT_SPIN_Y2) &&
                 !d.Enabled(IDC_RECT_AUTO_AREA) && d.Enabled(IDC_RECT_PITCH_X);
        handles = d.ViewRect()->RectArea(0)->AreHandlesEnabled();
        // Z and pitch still apply: the Z spin and a pitch of 0.5 mm, 20 steps at 1016 an inch, go
        // to every area, while Add is refused.
        d.Spin(IDC_RECT_SPIN_Z, true);
        d.Enter(IDC_RECT_PITCH_X, "0.5");
        d.Click(IDC_RECT_ADD);
        d.End(IDC_SCAN);
    });
    EXPECT_TRUE(locked);
    EXPECT_FALSE(handles);
    ASSERT_EQ(AreaCount(), 2);
    EXPECT_EQ(Area(0).z1, Area(1).z1);
    EXPECT_GT(Area(1).z1, 600);
    EXPECT_EQ(Area(0).nPitchX, 20);
    EXPECT_EQ(Area(1).nPitchX, 20);
    EXPECT_EQ(Area(1).x1, 2000);
}

TEST_F(SetAreaRectDlgTest, TheButtonAssignmentIsReadAndWrittenBack) {
    // The stored assignment is read when the dialog starts; the indices checked below come from
    // this entry.
    AfxGetVEKDrvApp().Profile().WriteProfileString("Preference", "Joystick", "1,2,0,3");
    Run([](CScriptedRectDlg& d) { d.End(IDCANCEL); });
    const tagBUTTON_MAP& map = m_dialog->GetButtonMap();
    EXPECT_EQ(map.IndexOf(JOYFN_PLUS_Z), 1);
    EXPECT_EQ(map.IndexOf(JOYFN_SELECT), 0);
    EXPECT_EQ(AfxGetVEKDrvApp().Profile().GetProfileString("Preference", "Joystick"),
              CString("1,2,0,3"));
    AfxGetVEKDrvApp().Profile().WriteProfileString("Preference", "Joystick", "3,2,1,0");
    // Clicking Scan closes the dialog too; the entry 3,2,1,0 gives JOYFN_PLUS_Z index 3 and is
    // written back unchanged.
    Run([](CScriptedRectDlg& d) { d.Click(IDC_SCAN); });
    EXPECT_EQ(m_dialog->GetButtonMap().IndexOf(JOYFN_PLUS_Z), 3);
    EXPECT_EQ(AfxGetVEKDrvApp().Profile().GetProfileString("Preference", "Joystick"),
              CString("3,2,1,0"));
    EXPECT_EQ(m_dialog->GetJoystick(), -1);
}

TEST_F(SetAreaRectDlgTest, ClosingTheDialogSavesTheAssignmentItUsed) {
    // A stored entry out of range leaves its function a button the others do
    // not use; closing writes the assignment the dialog used, whatever the
    // settings hold by then, after a cancel as after a scan.
    for (const int end : {IDCANCEL, IDC_SCAN}) {
        // The 9 is out of range, so the last function gets the one button the first three leave
        // unused, 0.
        AfxGetVEKDrvApp().Profile().WriteProfileString("Preference", "Joystick", "3,2,1,9");
        Run([&](CScriptedRectDlg& d) {
            AfxGetVEKDrvApp().Profile().WriteProfileString("Preference", "Joystick", nullptr);
            d.End(end);
        });
        EXPECT_EQ(AfxGetVEKDrvApp().Profile().GetProfileString("Preference", "Joystick"),
                  CString("3,2,1,0"))
            << end;
    }
}

TEST_F(SetAreaRectDlgTest, ThePortStaysOpenWhileTheDialogIsShown) {
    // Verify leads to the P command checked below, whose numbers are this area's coordinates.
    SetAreas({MakeBoxArea(1000, 1000, 2000, 2000, 600, 10, 10)});
    bool open = false;
    Run([&](CScriptedRectDlg& d) {
        // Sampled inside the script while the dialog is modal; after Run returns the port is
        // closed again.
        open = m_machine.Driver().GetPort()->IsOpen();
        d.Click(IDC_RECT_VERIFY);
        d.Click(IDC_RECT_QUIT);
        d.End(IDCANCEL);
    });
    EXPECT_TRUE(open);
    EXPECT_FALSE(m_machine.Driver().GetPort()->IsOpen());
    EXPECT_TRUE(m_machine.m_sim->WaitForCommand("P1000,2000,2000,1000;", 1, 3000));
    // Quit, Cancel (the machine's action) and the end of the dialog's tracing.
    EXPECT_TRUE(m_machine.m_sim->WaitForCommand("U;", 2, 3000));
    EXPECT_TRUE(m_machine.m_sim->WaitForCommand("C;", 1, 3000));
}

// F1 in a control reaches the dialog, which shows the control's topic;
// controls without a topic, the dialog itself and requests about something
// other than a window show nothing.
TEST_F(SetAreaRectDlgTest, F1AndARightClickShowAControlsPopUpHelp) {
    SetAreas({MakeBoxArea(1000, 1000, 2000, 2000, 600, 10, 10)});
    BOOL menuItemShown = TRUE;
    HWND rightClickX1 = nullptr, rightClickDialog = nullptr, x1 = nullptr;
    Run([&](CScriptedRectDlg& d) {
        // F1 in each control reaches OnHelpInfo once, in this order; the picture control has no
        // topic and so records FALSE.
        for (int id : {int{IDC_RECT_X1}, int{IDC_RECT_X_PICTURE}, IDC_SCAN}) {
            d.GetDlgItem(id)->SendMessage(WM_KEYDOWN, VK_F1, 1);
        }
        // A request about a menu item rather than a window, with control id 0; it is recorded as
        // {0, FALSE} and the dialog answers FALSE.
        HELPINFO menuItem{sizeof(HELPINFO), HELPINFO_MENUITEM, 0, nullptr, 0, {0, 0}};
        menuItemShown =
            static_cast<BOOL>(d.SendMessage(WM_HELP, 0, reinterpret_cast<LPARAM>(&menuItem)));
        x1 = d.GetDlgItem(IDC_RECT_X1)->m_hWnd;
        // ShowControlHelp returns the window whose help it showed: the X1 edit's own handle, and
        // nullptr for the dialog itself.
        rightClickX1 = d.ShowControlHelp(d.GetDlgItem(IDC_RECT_X1), HH_TP_HELP_CONTEXTMENU);
        rightClickDialog = d.ShowControlHelp(&d, HH_TP_HELP_CONTEXTMENU);
        d.End(IDCANCEL);
    });
    const std::vector<std::pair<int, BOOL>> expected = {
        {IDC_RECT_X1, TRUE}, {IDC_RECT_X_PICTURE, FALSE}, {IDC_SCAN, TRUE}, {0, FALSE}};
    EXPECT_EQ(m_dialog->m_helps, expected);
    EXPECT_FALSE(menuItemShown);
    EXPECT_EQ(rightClickX1, x1);
    EXPECT_EQ(rightClickDialog, nullptr) << "the dialog's background has no help";
}

// ShowScanParamDialog with the dialog made scriptable.
class CScriptedDialogDrv : public CVEKDrv {
public:
    // Copied into each dialog when it is created, so it must be set before ShowScanParamDialog.
    std::function<void(CScriptedRectDlg&)> script;
    // Each mode a dialog was created for, in call order; the Ok test uses it to see an
    // out-of-range mode fall back to 0.
    std::vector<int> modes;

protected:
    CSetAreaBaseDlg* CreateScanAreaDialog(int mode) override {
        modes.push_back(mode);
        auto* dialog = new CScriptedRectDlg;
        dialog->script = script;
        return dialog;
    }
};

class ShowScanParamDialogTest : public SetAreaRectDlgTest {
protected:
    // Replaces the base SetUp: the scriptable driver must be in place before Connect selects the
    // port and attaches the recorder.
    void SetUp() override {
        ui::EnsureQtApplication();
        SetResourceLanguage("en");
        m_machine.m_pDrv = std::make_unique<CScriptedDialogDrv>();
        ASSERT_TRUE(m_machine.Connect());
        SetAreas({m_area});
    }
    CScriptedDialogDrv& Drv() { return static_cast<CScriptedDialogDrv&>(m_machine.Driver()); }

    const tagSCAN_AREA m_area = MakeBoxArea(0, 0, 40, 20, 400, 10, 10);
};

TEST_F(ShowScanParamDialogTest, CancelLeavesTheDriversParameters) {
    Drv().script = [](CScriptedRectDlg& d) {
        d.Enter(IDC_RECT_X2, "50");
        d.Click(IDC_RECT_ADD);
        d.End(IDCANCEL);
    };
    // ShowScanParamDialog returns 1 even though the dialog was cancelled.
    EXPECT_EQ(Drv().ShowScanParamDialog(0), 1);
    const std::vector<tagSCAN_AREA> areas = DriverScanAreas(Drv(), 0);
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(areas[0].x2, 40);
    EXPECT_FALSE(m_machine.m_rec.WaitForEnd(200ms)) << "no scan";
}

TEST_F(ShowScanParamDialogTest, OkKeepsTheAreasWithoutScanning) {
    Drv().script = [](CScriptedRectDlg& d) {
        // 2.5 mm at 1016 steps an inch is 100 steps, the x2 the driver keeps.
        d.Enter(IDC_RECT_X2, "2.5");
        d.End(IDOK);
    };
    EXPECT_EQ(Drv().ShowScanParamDialog(7), 1); // out of range: mode 0
    EXPECT_EQ(Drv().modes, std::vector<int>{0});
    const std::vector<tagSCAN_AREA> areas = DriverScanAreas(Drv(), 0);
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(areas[0].x2, 100);
    EXPECT_FALSE(m_machine.m_rec.WaitForEnd(200ms));
}

// End to end: the dialog's Scan button scans the simulated machine's
// surface over the dialog's areas.
TEST_F(ShowScanParamDialogTest, ScanScansTheDialogsAreas) {
    Drv().script = [](CScriptedRectDlg& d) {
        d.Enter(IDC_RECT_X2, "1.5"); // 60 steps
        d.Click(IDC_SCAN);
    };
    EXPECT_EQ(Drv().ShowScanParamDialog(0), 1);
    // Waits up to 30 s for the end callback; one begin with 0 and one end with 1 show a single
    // completed scan.
    ASSERT_TRUE(m_machine.m_rec.WaitForEnd(30s));
    EXPECT_EQ(m_machine.m_rec.Begins(), std::vector<int>{0});
    EXPECT_EQ(m_machine.m_rec.Ends(), std::vector<int>{1});
    const std::vector<tagSCAN_AREA> areas = DriverScanAreas(Drv(), 0);
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(areas[0].x2, 60);
    ExpectSameLines(m_machine.m_rec.Lines(), ExpectedSurfaceLines(areas[0]));
}

TEST(ShowScanParamDialogNoMachine, NothingRunsWithoutAFirmwareAnswer) {
    ScriptedMessageBox boxes;
    CVEKDrv drv;
    // Selecting a port that does not exist still succeeds; the failure comes from the firmware
    // query getting no answer, so ShowScanParamDialog returns 0.
    ASSERT_TRUE(drv.SelectIOPort("/dev/null-no-such-port"));
    EXPECT_EQ(drv.ShowScanParamDialog(0), 0);
}

} // namespace
