// The program opens the family-VEK library's scan-area dialog through the
// binding (ShowScanParamDialog), as its Scan command does for a machine with
// one scan mode. The user, played by a task on the GUI thread, edits the
// area in the library's dialog and presses Scan or Cancel; a Scan scans the
// simulated machine over the edited area and the lines reach the program's
// callbacks.
#include "VEKDrvIfFixture.h"

#include "drivers/vek/tests/VekSurfaceLines.h"
#include "platform/core/MessageBox.h"
#include "platform/core/tests/ScopedEnv.h"
#include "platform/core/tests/TempFolder.h"
#include "platform/core/threads/Wait.h"
#include "platform/ui/QtApplication.h"
#include "platform/ui/windows/GuiMessagePump.h"
#include "platform/ui/windows/GuiThread.h"
#include "platform/ui/windows/Messages.h"
#include "platform/ui/windows/Wnd.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Controls of the library's rectangle dialog that the user works with.
constexpr int kScanButton = 1011;
constexpr int kAreaX2 = 2013;
constexpr int kAreaList = 27029;

// What the user saw of the dialog.
struct DialogSeen {
    bool shown = false;
    std::string caption;
    std::string x2;
};

class VEKDrvIfDialog : public VEKDrvIfFixture {
protected:
    void SetUp() override {
        VEKDrvIfFixture::SetUp();
        ui::EnsureQtApplication();
        ui::InstallGuiMessagePump();
    }

    // The areas the program hands the driver before the dialog.
    void SetAreas(const std::vector<tagSCAN_AREA>& areas) {
        std::vector<int32_t> block = MakeScanBlock(areas);
        ASSERT_TRUE(m_drv->SetScanParam(0, reinterpret_cast<tagSCAN_PARAM*>(block.data())));
    }
    std::vector<tagSCAN_AREA> Areas() { return DriverScanAreas(*m_drv, 0); }

    // Once the library's dialog is up, the user looks at it and acts on it
    // (act ends it); runs inside the dialog's modal loop.
    void WhenTheDialogShows(std::function<void(CWnd& dialog)> act) {
        ui::PostToGuiThread([this, act] {
            CWnd* dialog = nullptr;
            PumpMessagesUntil([&] { return (dialog = ShownDialog()) != nullptr; }, 10000);
            m_seen.shown = dialog != nullptr;
            if (dialog != nullptr) {
                m_seen.caption = dialog->GetWindowText();
                m_seen.x2 = dialog->GetDlgItemText(kAreaX2);
                act(*dialog);
            }
        });
    }
    // The scan-area dialog that has the focus: the window holding the Scan
    // button, the area list and the view's picture.
    static CWnd* ShownDialog() {
        CWnd* focus = CWnd::GetFocus();
        CWnd* top = focus != nullptr ? focus->GetTopLevelParent() : nullptr;
        if (top == nullptr || top->GetDlgItem(kScanButton) == nullptr ||
            top->GetDlgItem(kAreaList) == nullptr || top->GetDlgItem(1086) == nullptr) {
            return nullptr;
        }
        return top;
    }
    // Typing a text into a field and leaving it; a button's click.
    static void Enter(CWnd& dialog, int id, const char* text) {
        CWnd* field = dialog.GetDlgItem(id);
        ASSERT_NE(field, nullptr);
        field->SetWindowText(text);
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, EN_KILLFOCUS),
                           reinterpret_cast<LPARAM>(field->m_hWnd));
    }
    static void Click(CWnd& dialog, int id) {
        CWnd* button = dialog.GetDlgItem(id);
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                           reinterpret_cast<LPARAM>(button != nullptr ? button->m_hWnd : nullptr));
    }

    TempFolder m_folder;
    ScopedEnv m_env{{"SKAVO_CONFIG_HOME", m_folder.Path("config").c_str()},
                    {"SKAVO_JOYSTICK_DIR", m_folder.Path("").c_str()},
                    {"SKAVO_LANGUAGE", "en"}};
    DialogSeen m_seen;
    const tagSCAN_AREA m_area = MakeBoxArea(0, 0, 40, 20, 400, 10, 10);
};

TEST_F(VEKDrvIfDialog, ScanInTheDialogScansItsAreaIntoTheProgram) {
    Connect();
    SetAreas({m_area});
    WhenTheDialogShows([](CWnd& dialog) {
        Enter(dialog, kAreaX2, "1.5"); // 60 steps at 1016 steps an inch
        Click(dialog, kScanButton);
    });
    EXPECT_EQ(m_drv->ShowScanParamDialog(0), 1);
    EXPECT_TRUE(m_seen.shown);
    EXPECT_EQ(m_seen.caption, "Settings for Scanning");
    EXPECT_EQ(m_seen.x2, "1.0") << "the program's area, in millimetres";

    ASSERT_TRUE(m_rec.WaitForEnd(30s));
    EXPECT_EQ(m_rec.Begins(), std::vector<int>{0});
    EXPECT_EQ(m_rec.Ends(), std::vector<int>{1});
    const std::vector<tagSCAN_AREA> areas = Areas();
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(areas[0].x2, 60) << "the dialog's area became the driver's";
    ExpectSameLines(m_rec.Lines(), ExpectedSurfaceLines(areas[0]));
    EXPECT_EQ(m_drv->GetRawScanData(nullptr, 0), 0) << "every line was taken";
}

TEST_F(VEKDrvIfDialog, CancelKeepsTheProgramsAreasAndScansNothing) {
    Connect();
    SetAreas({m_area});
    WhenTheDialogShows([](CWnd& dialog) {
        Enter(dialog, kAreaX2, "1.5");
        Click(dialog, IDCANCEL);
    });
    EXPECT_EQ(m_drv->ShowScanParamDialog(0), 1);
    EXPECT_TRUE(m_seen.shown);
    const std::vector<tagSCAN_AREA> areas = Areas();
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(areas[0].x2, m_area.x2);
    EXPECT_FALSE(m_rec.WaitForEnd(300ms));
    EXPECT_TRUE(m_rec.Begins().empty());
}

} // namespace
