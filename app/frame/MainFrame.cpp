#include "app/frame/MainFrame.h"

#include "app/dialogs/SplashWnd.h"
#include "app/frame/FrameToolBars.h"
#include "app/frame/MainWindowPlacement.h"
#include "app/frame/ProgStatusBar.h"
#include "app/frame/RescanMenu.h"
#include "app/frame/StdToolBar.h"
#include "app/scanlist/ObjListDlg.h"
#include "app/shell/MainFrameIds.h"
#include "document/DocumentHost.h"
#include "document/SkavoDoc.h"
#include "model/Progress.h"
#include "platform/core/system/KeyState.h"

namespace {

constexpr LPCTSTR kBarStateSection = "CtrlBars1\\State";
constexpr LPCTSTR kScanListSection = "ObjList";
// The views' update hint that only repaints (their kept image, or a new one
// when their size changed meanwhile).
constexpr LPARAM kRepaintHint = 5;

// The flags of WM_MENUSELECT when the menu has closed.
constexpr UINT kMenuClosed = 0xFFFF;

// Pane 0 for messages; the surface cursor read-out, sized by its string.
constexpr UINT kIndicators[] = {ID_SEPARATOR, ID_INDICATOR_AREA};

} // namespace

CMainFrame::CMainFrame()
    : m_pStdToolBar(std::make_unique<CStdToolBar>()),
      m_pEditViewToolBar(std::make_unique<CEditViewToolBar>()),
      m_pViewToolBar(std::make_unique<CViewToolBar>()),
      m_pStatusBar(std::make_unique<CProgStatusBar>()) {
    MapCommand(ID_FILE_EXPORT, &CMainFrame::OnExport);
    MapUpdateCommandUI(ID_FILE_EXPORT, &CMainFrame::OnUpdateExport);
    for (UINT bar : {IDR_STD_TOOLBAR, IDR_EDITVIEW_TOOLBAR, IDR_VIEW_TOOLBAR}) {
        MapCommandRange(bar, bar, &CMainFrame::OnBarCheck);
        MapUpdateCommandUI(bar, &CMainFrame::OnUpdateControlBarMenu);
    }
}

CMainFrame::~CMainFrame() = default;

int CMainFrame::OnCreate() {
    RestoreWindowPlacement(*this);
    if (CFrameWnd::OnCreate() == -1) {
        return -1;
    }
    BuildExportMenu(FALSE);
    DragAcceptFiles(TRUE);
    if (!CreateToolBars()) {
        return -1;
    }
    // The Scan List, hidden until asked for, where it was last time.
    m_pScanList = std::make_unique<CObjListDlg>(this);
    if (!m_pScanList->Create()) {
        return -1;
    }
    m_pScanList->RestorePlacement(kScanListSection);
    if (m_pStatusBar == nullptr ||
        !m_pStatusBar->Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR) ||
        !m_pStatusBar->SetIndicators(kIndicators, static_cast<int>(std::size(kIndicators)))) {
        return -1;
    }
    SetMessageText(AFX_IDS_IDLEMESSAGE);
    LoadBarState(kBarStateSection);
    CSplashWnd::ShowSplashScreen(this);
    return 0;
}

void CMainFrame::OnClose() {
    // A print preview ends first: the bars it hid show again before their
    // state is saved for the next start.
    ClosePrintPreview();
    if (m_pScanList != nullptr && m_pScanList->m_hWnd != nullptr) {
        m_pScanList->SavePlacement(kScanListSection);
    }
    SaveBarState(kBarStateSection);
    SaveWindowPlacement(*this);
    CFrameWnd::OnClose();
}

BOOL CMainFrame::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    if (g_bProgressActive || !m_bCmdMsgEnabled) {
        return TRUE; // busy: swallowed, and update requests leave the states as they are
    }
    return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CMainFrame::OnSysCommand(UINT nID, LPARAM lParam) {
    if (g_bProgressActive || !m_bCmdMsgEnabled) {
        return;
    }
    CFrameWnd::OnSysCommand(nID, lParam);
}

void CMainFrame::OnEnterSizeMove() {
    m_bBorderDrag = TRUE;
}

void CMainFrame::OnExitSizeMove() {
    if (!m_bBorderDrag)
        return;
    m_bBorderDrag = FALSE;
    if (CDocument* doc = GetActiveDocument())
        doc->UpdateAllViews(nullptr, kRepaintHint);
}

void CMainFrame::EnableMenus(BOOL bEnable) {
    CMenu* menu = GetMenu();
    if (menu == nullptr) {
        return;
    }
    const UINT count = menu->GetMenuItemCount();
    for (UINT pos = 0; pos < count; ++pos) {
        menu->EnableMenuItem(pos, MF_BYPOSITION | (bEnable ? MF_ENABLED : MF_GRAYED));
    }
    DrawMenuBar();
}

void CMainFrame::LockStatusText(BOOL bLock) {
    if (m_pStatusBar == nullptr || m_pStatusBar->m_hWnd == nullptr) {
        return;
    }
    m_pStatusBar->LockText(bLock);
    if (!bLock) {
        SetMessageText(AFX_IDS_IDLEMESSAGE);
    }
}

void CMainFrame::SetStatusText(const char* text) {
    // Written to the pane itself: the lock keeps out the frame's own
    // messages (toolbar prompts), not the text it was taken for; while the
    // user is in a menu, its prompts show and the text waits for its close.
    if (!g_bProgressActive && m_pStatusBar != nullptr && m_pStatusBar->m_hWnd != nullptr) {
        m_pStatusBar->SetLockedText(text);
    }
}

BOOL CMainFrame::IsStatusBarVisible() const {
    return m_pStatusBar != nullptr && m_pStatusBar->m_hWnd != nullptr &&
           m_pStatusBar->IsWindowVisible();
}

BOOL CMainFrame::CreateToolBars() {
    if (!m_pStdToolBar || !m_pStdToolBar->Create(this) || !m_pEditViewToolBar ||
        !m_pEditViewToolBar->Create(this) || !m_pViewToolBar || !m_pViewToolBar->Create(this)) {
        return FALSE;
    }
    // The view toolbar docks beside the edit/select toolbar, on its row: at
    // the point just right of the edit/select toolbar's top left.
    RecalcLayout();
    CRect beside;
    m_pEditViewToolBar->GetWindowRect(&beside);
    beside.OffsetRect(1, 0);
    DockControlBar(m_pViewToolBar.get(), AFX_IDW_DOCKBAR_TOP, &beside);
    return TRUE;
}

void CMainFrame::BuildExportMenu(BOOL bPolyline) {
    if (m_pExportMenu == nullptr) {
        m_pExportMenu = std::make_unique<CMenu>();
    } else {
        m_pExportMenu->DestroyMenu();
    }
    if (!m_pExportMenu->LoadMenu(IDR_EXPORT_MENU)) {
        return;
    }
    CString title;
    m_pExportMenu->GetMenuString(0, title, MF_BYPOSITION);
    CMenu* popup = m_pExportMenu->GetSubMenu(0);
    if (popup == nullptr) {
        return;
    }
    if (bPolyline) {
        CString polyline;
        polyline.LoadString(IDS_EXPORT_POLYLINE);
        popup->AppendMenu(MF_STRING, ID_EXPORT_POLYLINE, polyline);
    }
    CMenu* bar = GetMenu();
    CMenu* file = bar != nullptr ? bar->GetSubMenu(0) : nullptr;
    if (file != nullptr) {
        // The File menu shows the pop-up the Export menu owns.
        file->ModifyMenu(kFileMenuExportPosition, MF_BYPOSITION | MF_POPUP,
                         reinterpret_cast<UINT_PTR>(popup->m_hMenu), title);
    }
}

void CMainFrame::OnExport() {
    CMenu* popup = m_pExportMenu != nullptr ? m_pExportMenu->GetSubMenu(0) : nullptr;
    if (popup == nullptr) {
        return;
    }
    POINT cursor;
    GetCursorPos(&cursor);
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, cursor.x, cursor.y, this);
}

void CMainFrame::OnUpdateExport(CCmdUI* pCmdUI) {
    auto* doc = dynamic_cast<CSkavoDoc*>(GetActiveDocument());
    pCmdUI->Enable(doc != nullptr && doc->HasData() && !GetDocumentHost().IsScanning());
}

void CMainFrame::SetRescanButtonImage(BOOL bFamilyQRN) {
    if (m_pStdToolBar != nullptr && m_pStdToolBar->m_hWnd != nullptr) {
        m_pStdToolBar->SetRescanImage(bFamilyQRN);
    }
}

BOOL CMainFrame::LoadRescanMenu(CMenu& menu) {
    UINT menuId = IDR_RESCAN_MENU_FULL;
    if (!(GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_SHIFT) < 0)) {
        std::vector<tagSCANMODEINFO> modes;
        const int error = m_scanModeSource ? m_scanModeSource(modes) : 3;
        if (error > 0) {
            CSkavoDrvIfException(error).ReportError();
        }
        if (error != 0) {
            return FALSE;
        }
        menuId = ChooseRescanMenu(modes);
    }
    if (!menu.LoadMenu(menuId) || menu.GetSubMenu(0) == nullptr) {
        return FALSE;
    }
    MakeRescanItemsOwnerDrawn(*menu.GetSubMenu(0));
    return TRUE;
}

void CMainFrame::TrackRescanMenu(int x, int y) {
    CMenu menu;
    if (LoadRescanMenu(menu)) {
        menu.GetSubMenu(0)->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, x, y, this);
    }
}

void CMainFrame::OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu) {
    if (m_pStatusBar != nullptr && m_pStatusBar->m_hWnd != nullptr) {
        if (nFlags == kMenuClosed) {
            m_pStatusBar->EndMenuPrompts();
        } else {
            m_pStatusBar->BeginMenuPrompts();
        }
    }
    CFrameWnd::OnMenuSelect(nItemID, nFlags, hSysMenu);
    // Where the frame shows the idle text for want of a prompt, a picking
    // mode's locked prompt stands for it.
    const bool noPrompt = nItemID == 0 || (nFlags & (MF_POPUP | MF_SEPARATOR)) != 0;
    if (nFlags != kMenuClosed && noPrompt && m_pStatusBar != nullptr &&
        m_pStatusBar->m_hWnd != nullptr) {
        m_pStatusBar->ShowTextOutsideMenu();
    }
}

void CMainFrame::OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct) {
    if (!MeasureRescanItem(lpMeasureItemStruct)) {
        CFrameWnd::OnMeasureItem(nIDCtl, lpMeasureItemStruct);
    }
}

void CMainFrame::OnDrawItem(int nIDCtl, DRAWITEMSTRUCT* lpDrawItemStruct) {
    if (!DrawRescanItem(lpDrawItemStruct)) {
        CFrameWnd::OnDrawItem(nIDCtl, lpDrawItemStruct);
    }
}

BOOL CMainFrame::IsScanListVisible() const {
    return m_pScanList != nullptr && m_pScanList->m_hWnd != nullptr &&
           m_pScanList->IsWindowVisible();
}

void CMainFrame::ShowScanList(BOOL bShow) {
    if (m_pScanList != nullptr && m_pScanList->m_hWnd != nullptr) {
        m_pScanList->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
    }
}
