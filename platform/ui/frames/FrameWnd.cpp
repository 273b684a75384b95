/*
 * Implements the frame window. LoadFrame reads the title, menu and accelerators from one resource
 * id and creates the window, and OnCreate then builds the view from the creation context. The
 * frame keeps a non-owning list of the bars created in it, which it shows, hides, docks and stores
 * in the profile. Commands go to the active view (or, with no view, to the creation document),
 * then to the frame's own maps, then to the application. An accelerator's command is checked for
 * enablement along that route before it is sent. Menu pop-ups and idle time update items and bars,
 * menu selection puts prompts in the status bar, and the frame deletes itself once its window is
 * destroyed.
 */
#include "platform/ui/frames/FrameWnd.h"

#include "platform/core/Document.h"
#include "platform/core/system/KeyState.h"
#include "platform/ui/frames/ControlBar.h"
#include "platform/ui/frames/MenuCmdUI.h"
#include "platform/ui/frames/View.h"
#include "platform/ui/printing/PreviewView.h"
#include "platform/ui/qt/FrameWidgets.h"
#include "platform/ui/qt/MenuWidgets.h"
#include "platform/ui/qt/WindowAccess.h"
#include "platform/ui/windows/Desktop.h"
#include "platform/ui/windows/WinApp.h"

#include <QLayout>
#include <QMenuBar>

#include <algorithm>

namespace {

// Whether the command may run now (an accelerator of a disabled command does nothing).
class CEnabledQueryCmdUI : public CCmdUI {
public:
    // Starts TRUE and holds the last enable state passed to ApplyEnable during DoUpdate.
    BOOL m_bEnabled = TRUE;

protected:
    void ApplyEnable(BOOL bOn) override { m_bEnabled = bOn; }
};

// The part of a command's string shown in the status bar: the text before '\n'.
CString PromptOf(UINT nID) {
    // Every recent file has the prompt of the first.
    if (nID > ID_FILE_MRU_FILE1 && nID <= ID_FILE_MRU_FILE16) {
        nID = ID_FILE_MRU_FILE1;
    }
    CString text;
    // Id 0 and ids without a string give an empty prompt. For the string "Opens a file\nOpen" the
    // prompt is "Opens a file".
    if (nID == 0 || !text.LoadString(nID)) {
        return CString();
    }
    const int newline = text.Find('\n');
    return newline >= 0 ? text.Left(newline) : text;
}

} // namespace

// ID_VIEW_STATUS_BAR equals AFX_IDW_STATUS_BAR (0xE801). So the toggle command flips the bar whose
// control id is the command id, and the update handler checks the item while that bar is visible.
CFrameWnd::CFrameWnd() {
    MapCommandRange(ID_VIEW_STATUS_BAR, ID_VIEW_STATUS_BAR, &CFrameWnd::OnBarCheck);
    MapUpdateCommandUI(ID_VIEW_STATUS_BAR, &CFrameWnd::OnUpdateControlBarMenu);
    MapCommand(ID_APP_EXIT, &CFrameWnd::OnAppExit);
}

// Each bar's back-pointer is cleared so that a bar destroyed after the frame does not call
// RemoveControlBar on a deleted frame.
CFrameWnd::~CFrameWnd() {
    for (CControlBar* bar : m_controlBars) {
        bar->m_pDockSite = nullptr;
    }
    m_controlBars.clear();
}

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd,
                          CCreateContext* pContext) {
    // The title is the resource string up to its first newline, which is the window-title field of
    // the document strings.
    m_strTitle = PromptOf(nIDResource);
    m_menu.DestroyMenu();
    m_menu.LoadMenu(nIDResource); // a frame without a menu resource has no menu bar
    std::string error;
    // The table is reset so an earlier load's keys do not remain. A failed load leaves it empty,
    // and PreTranslateMessage then passes every key on.
    m_accelerators = AcceleratorTable();
    LoadAcceleratorTable(nullptr, nIDResource, m_accelerators, error);
    // The context is read by OnCreate while the window is being created. It is set only for the
    // span of CreateWindowOf and cleared afterwards, since it lives on the caller's stack.
    m_pCreateContext = pContext;
    const RECT work = GetWorkArea();
    // The frame starts at the work area's top-left corner, at most 1024 by 768. A 1280 by 720 work
    // area at 0,0 gives 0,0,1024,720.
    const CRect initial(work.left, work.top,
                        work.left + std::min<int>(1024, work.right - work.left),
                        work.top + std::min<int>(768, work.bottom - work.top));
    // WS_VISIBLE is removed, so the frame stays hidden until InitialUpdateFrame shows it.
    const BOOL created = CreateWindowOf(ui::WidgetClass::Frame, m_strTitle,
                                        dwDefaultStyle & ~WS_VISIBLE, initial, pParentWnd, 0);
    m_pCreateContext = nullptr;
    if (!created) {
        return FALSE;
    }
    DrawMenuBar();
    return TRUE;
}

int CFrameWnd::OnCreate() {
    ui::InstallFrameEventHooks();
    // Returning -1 makes the window creation fail.
    if (!OnCreateClient(m_pCreateContext)) {
        return -1;
    }
    DrawMenuBar();
    return 0;
}

BOOL CFrameWnd::OnCreateClient(CCreateContext* pContext) {
    // No context, or one without a view factory, gives a frame with no view. That is still a
    // success.
    if (pContext == nullptr) {
        return TRUE;
    }
    m_pCreateDocument = pContext->m_pCurrentDoc;
    if (pContext->m_pNewView == nullptr) {
        return TRUE;
    }
    // The unique_ptr deletes the view if it cannot be created. On success the frame keeps
    // ownership in m_pOwnedView.
    std::unique_ptr<CView> view(pContext->m_pNewView());
    if (view == nullptr || !view->Create(nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 1, 1), this,
                                         AFX_IDW_PANE_FIRST)) {
        return FALSE;
    }
    ui::SetFrameView(this, view.get());
    view->SetDocument(pContext->m_pCurrentDoc);
    m_pOwnedView = std::move(view);
    SetActiveView(m_pOwnedView.get());
    return TRUE;
}

void CFrameWnd::SetActiveView(CView* pView) {
    m_pActiveView = pView;
}

// The view's document wins. The document from the creation context or from InitialUpdateFrame is
// used only when there is no view or the view has no document.
CDocument* CFrameWnd::GetActiveDocument() const {
    if (m_pActiveView != nullptr && m_pActiveView->GetDocument() != nullptr) {
        return m_pActiveView->GetDocument();
    }
    return m_pCreateDocument;
}

void CFrameWnd::InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible) {
    if (pDoc != nullptr) {
        m_pCreateDocument = pDoc;
    }
    if (m_pActiveView != nullptr) {
        m_pActiveView->OnInitialUpdate();
    }
    OnUpdateFrameTitle();
    if (bMakeVisible) {
        CWinApp* app = AfxGetApp();
        // Only the main window uses the application's m_nCmdShow; any other frame is simply shown.
        ShowWindow(app != nullptr && app->m_pMainWnd == this ? app->m_nCmdShow : SW_SHOW);
    }
}

void CFrameWnd::ClosePrintPreview() {
    // The owned view is asked first for its print preview, then the active view.
    CView* view = m_pOwnedView != nullptr ? m_pOwnedView.get() : m_pActiveView;
    if (CPreviewView* preview = view != nullptr ? view->GetPreviewView() : nullptr) {
        preview->SendMessage(WM_COMMAND, ID_PREVIEW_CLOSE, 0);
    }
}

// The document title "a.txt" with the frame title "Editor" gives "a.txt - Editor". With no
// document, the bare frame title is shown.
void CFrameWnd::OnUpdateFrameTitle() {
    CDocument* doc = GetActiveDocument();
    if (doc == nullptr) {
        SetWindowText(m_strTitle);
        return;
    }
    CString title = doc->GetTitle();
    title += " - ";
    title += m_strTitle;
    // This runs at every idle, so the text is set only when it differs.
    if (GetWindowText() != static_cast<LPCTSTR>(title)) {
        SetWindowText(title);
    }
}

// Rebuilds the Qt menu bar from m_menu, and hides it when the frame has no menu.
void CFrameWnd::DrawMenuBar() {
    if (ui::FrameWidget* window = ui::FrameWidgetOf(this)) {
        ui::SyncMenuBar(window->menuBar(), m_menu.GetSafeHmenu(), m_hWnd);
        window->menuBar()->setVisible(m_menu.GetSafeHmenu() != nullptr);
    }
}

// Linear search by each bar's control id; the first match is returned.
CControlBar* CFrameWnd::GetControlBar(UINT nID) const {
    for (CControlBar* bar : m_controlBars) {
        if (static_cast<UINT>(bar->GetDlgCtrlID()) == nID) {
            return bar;
        }
    }
    return nullptr;
}

// The third argument is not used; the layout is redone at once.
void CFrameWnd::ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL) {
    if (pBar != nullptr) {
        pBar->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
        RecalcLayout();
    }
}

void CFrameWnd::EnableDocking(DWORD dwDockStyle) {
    m_dwDockStyle = dwDockStyle;
}

void CFrameWnd::DockControlBar(CControlBar* pBar, UINT nDockBarID, LPCRECT rect) {
    if (pBar == nullptr) {
        return;
    }
    // A dock-bar id chooses the side. Any other id keeps the side in the bar's own style.
    DWORD alignment = pBar->GetBarStyle() & CBRS_ALIGN_ANY;
    switch (nDockBarID) {
    case AFX_IDW_DOCKBAR_TOP:
        alignment = CBRS_ALIGN_TOP;
        break;
    case AFX_IDW_DOCKBAR_BOTTOM:
        alignment = CBRS_ALIGN_BOTTOM;
        break;
    case AFX_IDW_DOCKBAR_LEFT:
        alignment = CBRS_ALIGN_LEFT;
        break;
    case AFX_IDW_DOCKBAR_RIGHT:
        alignment = CBRS_ALIGN_RIGHT;
        break;
    default:
        break;
    }
    CControlBar* beside = nullptr;
    // When a rect is given, the bar is placed beside the last bar, in list order, whose window
    // contains the rect's top-left corner.
    if (rect != nullptr) {
        const POINT corner{rect->left, rect->top};
        for (CControlBar* other : m_controlBars) {
            CRect area;
            other->GetWindowRect(&area);
            if (other != pBar && area.PtInRect(corner)) {
                beside = other;
            }
        }
    }
    ui::PlaceFrameBar(this, pBar, alignment, beside);
}

void CFrameWnd::RecalcLayout(BOOL) {
    // The main window lays out its bars and view itself; a bar just shown or
    // hidden takes effect at once.
    if (QWidget* widget = ui::WidgetOf(this); widget != nullptr && widget->layout() != nullptr) {
        widget->layout()->activate();
    }
}

// Stores the Qt layout as the binary entry "Layout" and one visibility entry per bar, named after
// its control id. The status bar's entry is "Bar59393", holding 1 or 0.
void CFrameWnd::SaveBarState(LPCTSTR profileName) const {
    CWinApp* app = AfxGetApp();
    if (app == nullptr) {
        return;
    }
    const QByteArray layout = ui::SaveFrameBars(const_cast<CFrameWnd*>(this));
    app->WriteProfileBinary(profileName, "Layout", reinterpret_cast<const BYTE*>(layout.data()),
                            static_cast<UINT>(layout.size()));
    for (CControlBar* bar : m_controlBars) {
        CString key;
        key.Format("Bar%u", static_cast<unsigned>(bar->GetDlgCtrlID()));
        app->WriteProfileInt(profileName, key, bar->IsWindowVisible() ? 1 : 0);
    }
}

// Restores the layout first and then each bar's visibility. A missing entry reads as -1, and that
// or any value other than 0 or 1 leaves the bar as it is.
void CFrameWnd::LoadBarState(LPCTSTR profileName) {
    CWinApp* app = AfxGetApp();
    if (app == nullptr) {
        return;
    }
    BYTE* data = nullptr;
    UINT size = 0;
    if (app->GetProfileBinary(profileName, "Layout", &data, &size)) {
        ui::RestoreFrameBars(
            this, QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
        // The buffer GetProfileBinary returns is the caller's to free.
        delete[] data;
    }
    for (CControlBar* bar : m_controlBars) {
        CString key;
        key.Format("Bar%u", static_cast<unsigned>(bar->GetDlgCtrlID()));
        const int visible = static_cast<int>(app->GetProfileInt(profileName, key, -1));
        if (visible == 0 || visible == 1) {
            ShowControlBar(bar, visible, FALSE);
        }
    }
}

CWnd* CFrameWnd::GetMessageBar() const {
    return GetControlBar(AFX_IDW_STATUS_BAR);
}

void CFrameWnd::SetMessageText(UINT nID) {
    SetMessageText(PromptOf(nID));
}

void CFrameWnd::SetMessageText(LPCTSTR text) {
    if (CWnd* bar = GetMessageBar()) {
        bar->SetWindowText(text);
    }
}

RECT CFrameWnd::GetWorkArea() {
    RECT area{0, 0, 1024, 768}; // without a screen
    SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0);
    return area;
}

// Only key-down messages are checked, and only when an accelerator table was loaded. The key code
// and the Shift, Ctrl and Alt state together pick the command.
BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message != WM_KEYDOWN || m_accelerators.entries.empty()) {
        return FALSE;
    }
    BYTE modifiers = 0;
    if (GetKeyState(VK_SHIFT) < 0) {
        modifiers |= FSHIFT;
    }
    if (GetKeyState(VK_CONTROL) < 0) {
        modifiers |= FCONTROL;
    }
    if (GetKeyState(VK_MENU) < 0) {
        modifiers |= FALT;
    }
    // A command of 0 means no accelerator matches, and the key goes on normally.
    const WORD command = m_accelerators.FindCommand(static_cast<WORD>(pMsg->wParam), modifiers);
    if (command == 0) {
        return FALSE;
    }
    CEnabledQueryCmdUI query;
    query.m_nID = command;
    query.DoUpdate(this, TRUE);
    if (query.m_bEnabled) {
        // The high word 1 marks the command as coming from an accelerator, and lParam 0 shows that
        // no control sent it. A matched key returns TRUE even when its command is disabled, so the
        // key is treated as handled.
        SendMessage(WM_COMMAND, MAKEWPARAM(command, 1), 0);
    }
    return TRUE;
}

// When there is an active view, only it is asked before the frame. The creation document is asked
// directly only when there is no view.
BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    if (m_pActiveView != nullptr) {
        if (m_pActiveView->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) {
            return TRUE;
        }
    } else if (m_pCreateDocument != nullptr &&
               m_pCreateDocument->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) {
        return TRUE;
    }
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) {
        return TRUE;
    }
    CWinApp* app = AfxGetApp();
    return app != nullptr && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CFrameWnd::OnIdleUpdateCmdUI() {
    OnUpdateFrameTitle();
    // The loop runs over a copy, so a bar added or removed during an update does not disturb it.
    // Hidden bars are not updated.
    const std::vector<CControlBar*> bars = m_controlBars;
    for (CControlBar* bar : bars) {
        if (bar->IsWindowVisible()) {
            bar->OnUpdateCmdUI(this, TRUE);
        }
    }
}

LRESULT CFrameWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SYSCOMMAND:
        OnSysCommand(static_cast<UINT>(wParam), lParam);
        return 0;
    case WM_INITMENUPOPUP:
        OnInitMenuPopup(CMenu::FromHandle(reinterpret_cast<HMENU>(wParam)), LOWORD(lParam),
                        HIWORD(lParam));
        return 0;
    case WM_MENUSELECT:
        OnMenuSelect(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HMENU>(lParam));
        return 0;
    case WM_MEASUREITEM:
        OnMeasureItem(static_cast<int>(wParam), reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
        return TRUE;
    case WM_DROPFILES:
        OnDropFiles(reinterpret_cast<HDROP>(wParam));
        return 0;
    case WM_ENTERSIZEMOVE:
        OnEnterSizeMove();
        return 0;
    case WM_EXITSIZEMOVE:
        OnExitSizeMove();
        return 0;
    case WM_SETMESSAGESTRING:
        // A nonzero lParam is the text itself; otherwise wParam is a string id whose prompt is
        // shown.
        if (lParam != 0) {
            SetMessageText(reinterpret_cast<LPCTSTR>(lParam));
        } else {
            SetMessageText(static_cast<UINT>(wParam));
        }
        return 0;
    default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
}

void CFrameWnd::DragAcceptFiles(BOOL bAccept) {
    if (ui::FrameWidget* widget = ui::FrameWidgetOf(this)) {
        widget->setAcceptDrops(bAccept != FALSE);
    }
}

// Only the first dropped file is opened. The first DragQueryFile call, with no buffer, returns its
// length without the terminating null.
void CFrameWnd::OnDropFiles(HDROP hDropInfo) {
    const UINT length = DragQueryFile(hDropInfo, 0, nullptr, 0);
    CWinApp* app = AfxGetApp();
    if (length == 0 || app == nullptr) {
        return;
    }
    std::string path(length, '\0');
    DragQueryFile(hDropInfo, 0, path.data(), length + 1);
    app->OpenDocumentFile(path.c_str());
}

// The low four bits are masked off, as WM_SYSCOMMAND requires. Close goes through WM_CLOSE so
// OnClose can ask about saving, and other system commands are ignored.
void CFrameWnd::OnSysCommand(UINT nID, LPARAM) {
    switch (nID & 0xFFF0) {
    case SC_CLOSE:
        SendMessage(WM_CLOSE);
        break;
    case SC_MAXIMIZE:
        ShowWindow(SW_SHOWMAXIMIZED);
        break;
    case SC_MINIMIZE:
        ShowWindow(SW_SHOWMINIMIZED);
        break;
    case SC_RESTORE:
        ShowWindow(SW_RESTORE);
        break;
    default:
        break;
    }
}

void CFrameWnd::OnInitMenuPopup(CMenu* pPopupMenu, UINT, BOOL bSysMenu) {
    // Null menus and the system menu are not updated.
    if (pPopupMenu == nullptr || bSysMenu) {
        return;
    }
    // Each command item is offered to its update handler through the same command route as
    // accelerators.
    CMenuCmdUI state(pPopupMenu);
    state.m_nIndexMax = pPopupMenu->GetMenuItemCount();
    for (UINT index = 0; index < state.m_nIndexMax; ++index) {
        const UINT id = pPopupMenu->GetMenuItemID(static_cast<int>(index));
        if (id == 0 || id == static_cast<UINT>(-1) || id >= 0xF000) {
            continue; // separators, pop-ups and system commands
        }
        state.m_nIndex = index;
        state.m_nID = id;
        state.DoUpdate(this, TRUE);
        // A handler may have put items in; the update goes on after them.
        index = state.m_nIndex;
        state.m_nIndexMax = pPopupMenu->GetMenuItemCount();
    }
}

void CFrameWnd::OnMenuSelect(UINT nItemID, UINT nFlags, HMENU) {
    // 0xFFFF means the menu closed, so the idle prompt returns.
    if (nFlags == 0xFFFF) {
        m_nIDTracking = 0;
        SetMessageText(AFX_IDS_IDLEMESSAGE);
    } else if (nItemID == 0 || (nFlags & (MF_POPUP | MF_SEPARATOR))) {
        // No item (the pointer left the menu), a pop-up entry or a separator:
        // no prompt of its own.
        m_nIDTracking = 0;
        SetMessageText(AFX_IDS_IDLEMESSAGE);
    } else if (nItemID != m_nIDTracking) {
        // The tracked id keeps the prompt from being loaded again while the pointer stays on one
        // item.
        m_nIDTracking = nItemID;
        SetMessageText(nItemID);
    }
}

// Nothing is measured here; WindowProc still answers TRUE for the message.
void CFrameWnd::OnMeasureItem(int, LPMEASUREITEMSTRUCT) {}

// The close stops when SaveModified declines. Otherwise destroying the window leads to the frame
// deleting itself.
void CFrameWnd::OnClose() {
    CDocument* doc = GetActiveDocument();
    if (doc != nullptr && !doc->SaveModified()) {
        return;
    }
    DestroyWindow();
}

// Destroying the main window clears the application's pointer and posts the quit message that ends
// the message loop.
void CFrameWnd::OnDestroy() {
    CWinApp* app = AfxGetApp();
    if (app != nullptr && app->m_pMainWnd == this) {
        app->m_pMainWnd = nullptr;
        PostQuitMessage(0);
    }
    CWnd::OnDestroy();
}

// After this the frame object is gone. Callers must not delete it or use it once its window is
// destroyed.
void CFrameWnd::PostNcDestroy() {
    delete this;
}

// nID is both the command id and the bar's control id; each call flips the bar's visibility.
void CFrameWnd::OnBarCheck(UINT nID) {
    if (CControlBar* bar = GetControlBar(nID)) {
        ShowControlBar(bar, !bar->IsWindowVisible(), FALSE);
    }
}

// An id with no matching bar keeps routing, so another handler can update the item.
void CFrameWnd::OnUpdateControlBarMenu(CCmdUI* pCmdUI) {
    CControlBar* bar = GetControlBar(pCmdUI->m_nID);
    if (bar == nullptr) {
        pCmdUI->ContinueRouting();
        return;
    }
    pCmdUI->SetCheck(bar->IsWindowVisible() ? 1 : 0);
}

void CFrameWnd::OnAppExit() {
    PostMessage(WM_CLOSE);
}

// A bar is listed at most once. The list does not own its bars, which remove themselves when
// destroyed.
void CFrameWnd::AddControlBar(CControlBar* pBar) {
    if (std::find(m_controlBars.begin(), m_controlBars.end(), pBar) == m_controlBars.end()) {
        m_controlBars.push_back(pBar);
    }
}

// Removes every entry for the bar; a bar that is not listed changes nothing.
void CFrameWnd::RemoveControlBar(CControlBar* pBar) {
    m_controlBars.erase(std::remove(m_controlBars.begin(), m_controlBars.end(), pBar),
                        m_controlBars.end());
}
