// The main frame's toolbars, the Scan button, the Export and Rescan pop-ups.
#include "FrameTestSupport.h"

#include "app/frame/RescanMenu.h"
#include "app/frame/StdToolBar.h"
#include "platform/core/ScriptedMessageBox.h"
#include "platform/core/resources/Language.h"
#include "platform/ui/frames/ToolBar.h"
#include "platform/ui/gdi/Cursor.h"
#include "platform/ui/gdi/Dc.h"
#include "platform/ui/gdi/SysColor.h"

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QToolBar>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace {

constexpr UINT kSelectRectangle = 32796; // a button of the edit/select toolbar
constexpr UINT kViewEdges = 32781;       // a button of the view toolbar

// A frame whose commands of two buttons have handlers: one enabled and
// checked, one disabled.
class HandlingFrame : public CMainFrame {
public:
    // Only these two commands get handlers. The rectangle button is enabled and checked from
    // m_nCheck, while the edges button is disabled even though it has a command handler.
    HandlingFrame() {
        MapCommand(kSelectRectangle, &HandlingFrame::OnCommandSeen);
        MapUpdateCommandUI(kSelectRectangle, &HandlingFrame::OnUpdateChecked);
        MapCommand(kViewEdges, &HandlingFrame::OnCommandSeen);
        MapUpdateCommandUI(kViewEdges, &HandlingFrame::OnUpdateDisabled);
    }
    void OnCommandSeen() {}
    void OnUpdateChecked(CCmdUI* pCmdUI) { pCmdUI->SetCheck(m_nCheck); }
    void OnUpdateDisabled(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
    // This value is read on every update pass, and the test sets it to 0 to see the check mark
    // clear.
    int m_nCheck = 1;
};

// Returns null when the id names no control bar, or when that bar is not a CToolBar.
CToolBar* Bar(CMainFrame* frame, UINT id) {
    return dynamic_cast<CToolBar*>(frame->GetControlBar(id));
}

using FrameBarsTest = FrameTest;

// Compares each bar's complete, ordered list of item ids. The 0 entries stand where the separators
// are.
TEST_F(FrameBarsTest, TheThreeToolbarsCarryTheirButtons) {
    Open();
    const struct {
        UINT bar;
        std::vector<UINT> buttons;
    } expected[] = {
        {IDR_STD_TOOLBAR,
         {57600, 57601, 57603, 0, 57643, 57644, 0, 33000, 32787, 32785, 32786, 0, 32867, 33100}},
        {IDR_EDITVIEW_TOOLBAR, {32876, 32810, 32788, 32789, 32778, 0, 32796, 32797, 32798}},
        {IDR_VIEW_TOOLBAR,
         {32874, 32875, 0, 32790, 32791, 32792, 32855, 0, 32820, 32821, 32822, 32823, 0, 32793,
          32781}},
    };
    for (const auto& bar : expected) {
        CToolBar* toolBar = Bar(m_pFrame, bar.bar);
        // ASSERT stops the test here, because the lines after it would dereference a missing bar.
        ASSERT_NE(toolBar, nullptr) << bar.bar;
        std::vector<UINT> buttons;
        for (int i = 0; i < toolBar->GetCount(); ++i) {
            buttons.push_back(toolBar->GetItemID(i));
        }
        EXPECT_EQ(buttons, bar.buttons) << bar.bar;
    }
    CString title = Bar(m_pFrame, IDR_VIEW_TOOLBAR)->GetWindowText().c_str();
    EXPECT_EQ(std::string(title), "View Toolbar");
}

TEST_F(FrameBarsTest, UpdateHandlersEnableAndCheckButtonsAndUnhandledCommandsAreDisabled) {
    auto* frame = new HandlingFrame();
    // The fixture's frame pointer, the application's main window and the frame's handle all point
    // at this hand-made frame, in place of the one Open would make.
    m_pFrame = frame;
    m_app.m_pMainWnd = frame;
    ASSERT_TRUE(frame->LoadFrame(IDR_MAINFRAME));
    m_hFrame = frame->m_hWnd;
    frame->ShowWindow(SW_SHOW);
    // One explicit update pass sets every button's state before the states are read.
    frame->OnIdleUpdateCmdUI();
    CToolBar* edit = Bar(frame, IDR_EDITVIEW_TOOLBAR);
    CToolBar* view = Bar(frame, IDR_VIEW_TOOLBAR);
    CToolBar* standard = Bar(frame, IDR_STD_TOOLBAR);
    const int rectangle = edit->CommandToIndex(kSelectRectangle);
    EXPECT_TRUE(edit->IsButtonEnabled(rectangle));
    EXPECT_TRUE(edit->IsButtonChecked(rectangle));
    EXPECT_FALSE(view->IsButtonEnabled(view->CommandToIndex(kViewEdges)));
    // Remove Noise has no handler yet; New has the application's.
    EXPECT_FALSE(edit->IsButtonEnabled(edit->CommandToIndex(32810)));
    EXPECT_TRUE(standard->IsButtonEnabled(standard->CommandToIndex(kProbeCommand)));

    // A second pass after the check value changes must remove the check mark.
    frame->m_nCheck = 0;
    frame->OnIdleUpdateCmdUI();
    EXPECT_FALSE(edit->IsButtonChecked(rectangle));
}

// Hides the edit toolbar and the status bar, then closes and reopens. The hidden states must come
// back, and the View menu's check marks must agree with them.
TEST_F(FrameBarsTest, ToolbarAndStatusBarVisibilitySurviveClosingAndReopening) {
    Open();
    Command(IDR_EDITVIEW_TOOLBAR); // View > Tool Bar > Edit / Select
    Command(ID_VIEW_STATUS_BAR);
    EXPECT_FALSE(Bar(m_pFrame, IDR_EDITVIEW_TOOLBAR)->IsWindowVisible());
    EXPECT_FALSE(m_pFrame->IsStatusBarVisible());
    Close();

    Open();
    EXPECT_FALSE(Bar(m_pFrame, IDR_EDITVIEW_TOOLBAR)->IsWindowVisible());
    EXPECT_TRUE(Bar(m_pFrame, IDR_STD_TOOLBAR)->IsWindowVisible());
    EXPECT_TRUE(Bar(m_pFrame, IDR_VIEW_TOOLBAR)->IsWindowVisible());
    EXPECT_FALSE(m_pFrame->IsStatusBarVisible());
    // The menu items show the bars' states.
    CMenu* view = m_pFrame->GetMenu()->GetSubMenu(2);
    // WM_INITMENUPOPUP lets the frame's update handlers set the check marks before they are read.
    m_pFrame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(view->m_hMenu), 2);
    EXPECT_EQ(view->GetMenuState(ID_VIEW_STATUS_BAR, MF_BYCOMMAND) & MF_CHECKED, 0u);
    CMenu* bars = nullptr;
    // The first item in the View menu that has a pop-up is taken as the toolbar pop-up.
    for (UINT pos = 0; pos < view->GetMenuItemCount() && bars == nullptr; ++pos) {
        bars = view->GetSubMenu(static_cast<int>(pos));
    }
    ASSERT_NE(bars, nullptr);
    m_pFrame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(bars->m_hMenu), 0);
    EXPECT_EQ(bars->GetMenuState(IDR_STD_TOOLBAR, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
    EXPECT_EQ(bars->GetMenuState(IDR_EDITVIEW_TOOLBAR, MF_BYCOMMAND) & MF_CHECKED, 0u);

    // Both are toggled back on, and the next close and reopen must restore them as visible.
    Command(IDR_EDITVIEW_TOOLBAR);
    Command(ID_VIEW_STATUS_BAR);
    Close();
    Open();
    EXPECT_TRUE(Bar(m_pFrame, IDR_EDITVIEW_TOOLBAR)->IsWindowVisible());
    EXPECT_TRUE(m_pFrame->IsStatusBarVisible());
}

TEST_F(FrameBarsTest, TheScanButtonLiesOverItsSlotAndTheRescanImageFollowsTheFamily) {
    Open();
    CStdToolBar* bar = m_pFrame->GetStdToolBar();
    const int index = bar->CommandToIndex(ID_FILE_SCAN);
    UINT id = 0;
    UINT style = 0;
    int width = 0;
    bar->GetButtonInfo(index, id, style, width);
    EXPECT_EQ(style, TBBS_SEPARATOR);
    // For a separator, the third value returned by GetButtonInfo is its width, and it must equal
    // the bitmap's width.
    EXPECT_EQ(width, bar->m_btnScan.GetSize().cx);
    CRect slot;
    bar->GetItemRect(index, &slot);
    CRect button;
    bar->m_btnScan.GetWindowRect(&button);
    // The button's screen rectangle is converted to the bar's client coordinates so it can be
    // compared with the slot.
    bar->ScreenToClient(&button);
    EXPECT_EQ(button.left, slot.left);
    EXPECT_EQ(button.Width(), bar->m_btnScan.GetSize().cx);
    EXPECT_TRUE(bar->m_btnScan.IsWindowVisible());

    // A click on the button, delivered to what lies topmost there as the
    // mouse's is, scans.
    QToolBar* qtBar = nullptr;
    // Takes the first visible top-level widget that holds a toolbar with this name. Frames closed
    // by earlier tests are hidden and are passed over.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (qtBar == nullptr && top->isVisible())
            qtBar = top->findChild<QToolBar*>(QString("ToolBar%1").arg(IDR_STD_TOOLBAR));
    }
    ASSERT_NE(qtBar, nullptr);
    // Clicks the point at the slot's horizontal centre and the button's vertical centre, on
    // whatever widget is topmost there. A scan is counted only if the Scan button really covers
    // the slot.
    const QPoint centre((slot.left + slot.right) / 2, (button.top + button.bottom) / 2);
    QWidget* target = qtBar->childAt(centre);
    ASSERT_NE(target, nullptr);
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, target->mapFrom(qtBar, centre));
    EXPECT_EQ(m_app.m_nScans, 1);

    const int rescan = bar->CommandToIndex(ID_RESCAN);
    m_pFrame->SetRescanButtonImage(TRUE);
    bar->GetButtonInfo(rescan, id, style, width);
    // The image index comes back as the third value of GetButtonInfo.
    EXPECT_EQ(width, bar->m_nRescanImageQRN);
    m_pFrame->SetRescanButtonImage(FALSE);
    bar->GetButtonInfo(rescan, id, style, width);
    EXPECT_EQ(width, bar->m_nRescanImageVEK);
    EXPECT_EQ(bar->m_nRescanImageVEK + 1, bar->m_nRescanImageQRN);
}

TEST_F(FrameBarsTest, TheExportPopupTakesFileItemFiveWithThePolylineItemWhenAsked) {
    Open();
    CMenu* file = m_pFrame->GetMenu()->GetSubMenu(0);
    auto exportItems = [&] {
        std::vector<UINT> ids;
        CMenu* popup = file->GetSubMenu(kFileMenuExportPosition);
        // A missing pop-up gives an empty list, so the EXPECT fails instead of crashing.
        for (UINT pos = 0; popup != nullptr && pos < popup->GetMenuItemCount(); ++pos) {
            ids.push_back(popup->GetMenuItemID(static_cast<int>(pos)));
        }
        return ids;
    };
    EXPECT_EQ(exportItems(), (std::vector<UINT>{33001, 33002, 33003, 33004}));
    m_pFrame->BuildExportMenu(TRUE);
    EXPECT_EQ(exportItems(), (std::vector<UINT>{33001, 33002, 33003, 33004, 33006}));
    CString polyline;
    file->GetMenuString(33006, polyline, MF_BYCOMMAND);
    EXPECT_EQ(std::string(polyline), "P&olyline...");
    m_pFrame->BuildExportMenu(FALSE);
    EXPECT_EQ(exportItems(), (std::vector<UINT>{33001, 33002, 33003, 33004}));
    CString title;
    file->GetMenuString(kFileMenuExportPosition, title, MF_BYPOSITION);
    EXPECT_EQ(std::string(title), "&Export");
}

tagSCANMODEINFO Mode(int scanDir, int axis) {
    // Only ScanDir and CoordSys[0] matter to ChooseRescanMenu, and the braces zero every other
    // field.
    tagSCANMODEINFO mode{};
    mode.ScanDir = scanDir;
    mode.CoordSys[0] = axis;
    return mode;
}

// Worked through the choice: 0x11 carries bit 0x10 with axis 2, so it counts as plane, and 0x01
// lacks the bit, so that rotary mode is ignored. In the last case, 0x13 is plane, 0x0F is ignored
// and 0x30 is rotary, which gives the full menu.
TEST(RescanMenuChoice, FiveKindsOnlyWithRotaryAndPlaneLineScanModes) {
    const struct {
        std::vector<tagSCANMODEINFO> modes;
        UINT menu;
    } cases[] = {
        {{}, IDR_RESCAN_MENU_PLANE},
        {{Mode(0x10, 1), Mode(0x10, 1)}, IDR_RESCAN_MENU_PLANE}, // all rotary
        {{Mode(0x10, 0), Mode(0x11, 2)}, IDR_RESCAN_MENU_PLANE}, // all plane
        {{Mode(0x10, 1), Mode(0x10, 0)}, IDR_RESCAN_MENU_FULL},  // both
        {{Mode(0x01, 1), Mode(0x10, 0)}, IDR_RESCAN_MENU_PLANE}, // rotary without lines
        {{Mode(0x13, 2), Mode(0x0F, 0), Mode(0x30, 1)}, IDR_RESCAN_MENU_FULL},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ChooseRescanMenu(c.modes), c.menu) << c.modes.size();
    }
}

TEST_F(FrameBarsTest, CtrlShiftGivesAllFiveRescanItemsWithoutAskingTheScanner) {
    Open();
    bool asked = false;
    m_pFrame->SetScanModeSource([&](std::vector<tagSCANMODEINFO>&) {
        asked = true;
        return 3;
    });
    // Key events go to the focused widget, or to the active window when nothing has focus.
    QWidget* view = QApplication::focusWidget();
    QWidget* target = view != nullptr ? view : QApplication::activeWindow();
    ASSERT_NE(target, nullptr);
    QTest::keyPress(target, Qt::Key_Control);
    // Ctrl and Shift stay pressed while LoadRescanMenu runs and are released afterwards, even if
    // it fails.
    QTest::keyPress(target, Qt::Key_Shift, Qt::ControlModifier);
    CMenu menu;
    const BOOL loaded = m_pFrame->LoadRescanMenu(menu);
    QTest::keyRelease(target, Qt::Key_Shift, Qt::ControlModifier);
    QTest::keyRelease(target, Qt::Key_Control);
    ASSERT_TRUE(loaded);
    EXPECT_FALSE(asked);
    CMenu* popup = menu.GetSubMenu(0);
    ASSERT_EQ(popup->GetMenuItemCount(), 5u);
    // The first item's packed size is the reference, and every item's data must equal it.
    const ULONG_PTR size = popup->GetMenuItemData(0, MF_BYPOSITION);
    for (UINT pos = 0; pos < 5; ++pos) {
        EXPECT_EQ(popup->GetMenuItemID(static_cast<int>(pos)), ID_RESCAN_FIRST + pos);
        EXPECT_EQ(popup->GetMenuState(pos, MF_BYPOSITION) & MF_OWNERDRAW, MF_OWNERDRAW);
        EXPECT_EQ(popup->GetMenuItemData(pos, MF_BYPOSITION), size); // one size for all
    }
    // The height is at least 40: the 32-pixel icon cell plus 8.
    EXPECT_GE(HIWORD(size), 40); // the 32-pixel icon and the margin
    EXPECT_GT(LOWORD(size), 40);
    // The fields are, in order: menu type, control 0, the third Rescan id, zero width and height,
    // and the packed size as item data. The frame's reply must unpack that size.
    MEASUREITEMSTRUCT measure{ODT_MENU, 0, ID_RESCAN_FIRST + 2, 0, 0, size};
    m_pFrame->SendMessage(WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure));
    EXPECT_EQ(measure.itemWidth, LOWORD(size));
    EXPECT_EQ(measure.itemHeight, HIWORD(size));
}

// Each item of the full Rescan pop-up drawn as the menu shows it: its text,
// in every language, ends before the margin at the menu's right edge.
TEST_F(FrameBarsTest, EveryRescanItemKeepsTheMenusMarginInEveryLanguage) {
    // The full menu is loaded and measured again in each language, because the text widths change
    // with the language.
    constexpr int kMargin = 8;
    for (const char* language : {"en", "ja", "fr", "it", "de", "es"}) {
        SetResourceLanguage(language);
        CMenu menu;
        ASSERT_TRUE(menu.LoadMenu(IDR_RESCAN_MENU_FULL)) << language;
        CMenu* popup = menu.GetSubMenu(0);
        MakeRescanItemsOwnerDrawn(*popup);
        const ULONG_PTR size = popup->GetMenuItemData(0, MF_BYPOSITION);
        const int width = LOWORD(size);
        const int height = HIWORD(size);
        int rightmostInk = 0;
        for (UINT id = ID_RESCAN_FIRST; id <= ID_RESCAN_LAST; ++id) {
            CDC dc;
            CBitmap bitmap;
            ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
            ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&dc, width, height));
            CBitmap* old = dc.SelectObject(&bitmap);
            DRAWITEMSTRUCT draw{
                ODT_MENU, 0, id, ODA_DRAWENTIRE, 0, nullptr, &dc, RECT{0, 0, width, height}, size};
            ASSERT_TRUE(DrawRescanItem(&draw));
            const COLORREF back = GetSysColor(COLOR_MENU);
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    // Every pixel not in the menu colour counts as ink, the icon included. Since
                    // the icon ends at 36, a rightmost ink past 40 shows that text was drawn.
                    if (dc.GetPixel(x, y) != back)
                        rightmostInk = std::max(rightmostInk, x);
                }
            }
            dc.SelectObject(old);
        }
        EXPECT_GT(rightmostInk, 40) << language << ": the texts are drawn";
        EXPECT_LT(rightmostInk, width - kMargin) << language;
    }
    // English is set back so that later tests see English texts.
    SetResourceLanguage("en");
}

TEST_F(FrameBarsTest, AFailedConnectionShowsItsMessageAndNoRescanPopup) {
    Open();
    // A source returning 2 must show exactly one message box with the hand icon and leave the menu
    // unloaded.
    m_pFrame->SetScanModeSource([](std::vector<tagSCANMODEINFO>&) { return 2; });
    ScriptedMessageBox boxes;
    CMenu menu;
    EXPECT_FALSE(m_pFrame->LoadRescanMenu(menu));
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].type & MB_ICONMASK, MB_ICONHAND);
    EXPECT_EQ(menu.GetSafeHmenu(), nullptr);

    // A source returning 0 with a single rotary line-scan mode must load the plane menu's two
    // items.
    m_pFrame->SetScanModeSource([](std::vector<tagSCANMODEINFO>& modes) {
        modes = {Mode(0x10, 1)};
        return 0;
    });
    ASSERT_TRUE(m_pFrame->LoadRescanMenu(menu));
    EXPECT_EQ(menu.GetSubMenu(0)->GetMenuItemCount(), 2u);
}

TEST_F(FrameBarsTest, NothingToReportGivesNoMessageAndNoRescanPopup) {
    Open();
    // A source returning -1 makes LoadRescanMenu fail without showing any message box.
    m_pFrame->SetScanModeSource([](std::vector<tagSCANMODEINFO>&) { return -1; });
    ScriptedMessageBox boxes;
    CMenu menu;
    EXPECT_FALSE(m_pFrame->LoadRescanMenu(menu));
    EXPECT_TRUE(boxes.Calls().empty());
}

TEST_F(FrameBarsTest, EveryToolbarShowsTheHandCursorAlsoOverItsButtons) {
    Open();
    const HCURSOR hand = LoadCursor(IDC_TOOLBAR_HAND);
    ASSERT_NE(hand, nullptr);
    for (UINT id : {IDR_STD_TOOLBAR, IDR_EDITVIEW_TOOLBAR, IDR_VIEW_TOOLBAR}) {
        CToolBar* bar = Bar(m_pFrame, id);
        // The arrow is set before each check, so a hand left over from the previous bar cannot
        // make the check pass.
        SetCursor(LoadStandardCursor(IDC_ARROW));
        EXPECT_EQ(bar->SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(bar->m_hWnd),
                                   MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)),
                  TRUE)
            << id;
        EXPECT_EQ(GetCursor(), hand) << id;

        // The mouse resting on a button: the bar is asked, and its widget
        // (whose cursor the buttons show) takes the hand.
        SetCursor(LoadStandardCursor(IDC_ARROW));
        // The bar of this test's frame: frames closed before (by earlier
        // tests of the process) are hidden, their widgets not yet freed, and
        // the top-level widgets come in no particular order.
        QToolBar* qtBar = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (qtBar == nullptr && top->isVisible())
                qtBar = top->findChild<QToolBar*>(QString("ToolBar%1").arg(id));
        }
        ASSERT_NE(qtBar, nullptr) << id;
        // Hovers over the first real button, skipping any separators.
        for (QAction* action : qtBar->actions()) {
            if (!action->isSeparator()) {
                action->hover();
                break;
            }
        }
        // The widget's cursor must be the hand, identified by its hot spot.
        EXPECT_EQ(qtBar->cursor().hotSpot(), QPoint(9, 1)) << id;
        EXPECT_EQ(GetCursor(), hand) << id;
    }
}

} // namespace
