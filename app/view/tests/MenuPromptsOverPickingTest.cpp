// The status bar under the menus while the view picks rescan areas: a
// picking mode keeps its gesture prompt in the status bar against the
// frame's other texts, but the pointer over the items of a menu (the Rescan
// pop-up, the menu bar's menus) shows each item's own prompt, and when the
// menu closes the gesture prompt comes back (the idle text outside a mode).
#include "ViewTestSupport.h"

#include "app/frame/MainFrame.h"
#include "app/frame/ProgStatusBar.h"
#include "app/frame/tests/MenuPointerWalk.h"
#include "app/shell/MainFrameIds.h"
#include "platform/ui/qt/WindowAccess.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using menu_walk::ByCommand;
using menu_walk::BySubMenu;
using menu_walk::OffTheMenus;
using menu_walk::PointerStep;
using menu_walk::WalkThePointer;

// The plane sample scan open; Rescan (the family-VEK scanner's) starts
// picking boxes on it.
class MenuPromptsOverPicking : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        m_host.m_getDrvIf = [this](BOOL, BOOL) { return static_cast<CSkavoBaseDrvIf*>(&m_drv); };
        OpenProgram();
        const std::string path = std::string(SKAVO_SAMPLES_DIR) + "/plane-scan.vkj";
        m_pDoc = dynamic_cast<CSkavoDoc*>(m_pTemplate->OpenDocumentFile(path.c_str()));
        ASSERT_NE(m_pDoc, nullptr);
        Pump();
        // The scanner has rotary and plane line-scan modes: all five kinds.
        Frame()->SetScanModeSource([](std::vector<tagSCANMODEINFO>& modes) {
            modes.assign(2, tagSCANMODEINFO{});
            modes[0].ScanDir = modes[1].ScanDir = 0x10;
            modes[0].CoordSys[0] = 1;
            return 0;
        });
    }
    std::string Prompt() const { return Frame()->GetStatusBar()->GetPaneText(0).GetString(); }
    void StartPicking() {
        Command(ID_RESCAN);
        Pump();
        ASSERT_TRUE(View()->IsAreaMode());
    }

    // Shows the Rescan pop-up as the Rescan button does and walks the
    // pointer over its items and off the pop-up, where the status bar shows
    // outside (the idle text, or a picking mode's prompt); then the pop-up
    // closes.
    void WalkTheRescanPopUp(const std::string& outside) {
        QTimer::singleShot(0, [this, outside] {
            auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (popup == nullptr) {
                ADD_FAILURE() << "no Rescan pop-up";
                return;
            }
            WalkItems(popup, outside);
            popup->hide();
        });
        Frame()->TrackRescanMenu(40, 40);
        Pump();
    }
    void WalkItems(QMenu* popup, const std::string& outside) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));
        const char* prompts[] = {"Rotary Rescan", "Plane Rescan", "Rotary Line-segment Scan",
                                 "Plane Line-segment Scan", "Point Scan"};
        std::vector<PointerStep> steps;
        for (UINT i = 0; i < std::size(prompts); ++i) {
            steps.push_back({popup, ByCommand(ID_RESCAN_FIRST + i), true, prompts[i]});
        }
        steps.push_back({popup, OffTheMenus(), true, outside});
        steps.push_back(steps[2]);
        steps.push_back(steps.front());
        WalkThePointer(steps, [this] { return Prompt(); });
        // The view's drawing ends meanwhile and it sets its cursor, which
        // shows a mode's prompt: the item's prompt stays while the pop-up is open.
        View()->SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(View()->m_hWnd),
                            MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        EXPECT_EQ(Prompt(), prompts[0]);
    }

    CScriptedDrvIf m_drv;
};

// Before any mode the items' prompts show and the idle text follows; in a
// picking mode the same, and its gesture prompt follows.
TEST_F(MenuPromptsOverPicking, TheRescanPopUpShowsItsItemsPromptsThenTheModesPromptAgain) {
    {
        SCOPED_TRACE("no mode");
        WalkTheRescanPopUp("Ready");
        EXPECT_EQ(Prompt(), "Ready");
    }
    StartPicking();
    const std::string gesture = Prompt();
    ASSERT_EQ(gesture.rfind("Drag a box", 0), 0u) << gesture;
    for (int time = 1; time <= 2; ++time) {
        SCOPED_TRACE("picking, pop-up opened " + std::to_string(time) + " times");
        WalkTheRescanPopUp(gesture);
        EXPECT_TRUE(View()->IsAreaMode());
        EXPECT_EQ(Prompt(), gesture);
    }
}

// In a picking mode the menu bar's File menu shows its items' prompts too;
// where it shows no item's prompt (the pointer off the menus, on the entry
// of the Export sub-menu) and when it closes, the gesture prompt.
TEST_F(MenuPromptsOverPicking, AMenuOfTheMenuBarShowsItsItemsPromptsThenTheModesPromptAgain) {
    StartPicking();
    const std::string gesture = Prompt();
    auto* window = qobject_cast<QMainWindow*>(ui::WidgetOf(Frame()));
    ASSERT_NE(window, nullptr);
    QMenu* file = window->menuBar()->actions().value(0)->menu<QMenu*>();
    ASSERT_NE(file, nullptr);
    file->popup(QPoint(0, 0));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(file));
    WalkThePointer(
        {{file, ByCommand(ID_FILE_SCAN), true, "Scan with the scanner"},
         {file, OffTheMenus(), true, gesture},
         {file, ByCommand(ID_FILE_SAVE_AS), true, "Save the active document with a new name"},
         {file, BySubMenu(), true, gesture},
         {file, ByCommand(ID_FILE_SCAN), true, "Scan with the scanner"}},
        [this] { return Prompt(); });
    file->hide();
    Pump();
    EXPECT_EQ(Prompt(), gesture);
}

} // namespace
