// The program's print preview and its toolbar.
#include "app/print/MyPreviewView.h"

#include "app/print/FloatingPointReset.h"
#include "platform/ui/windows/Messages.h"
#include "platform/ui/windows/WinApp.h"

// The Page Setup command goes to OnPreviewPageSetup; ReworkToolBar gives the Next button this ID.
CMyPreviewView::CMyPreviewView() {
    MapCommand(ID_PREVIEW_PAGE_SETUP, &CMyPreviewView::OnPreviewPageSetup);
}

int CMyPreviewView::OnCreate() {
    if (CPreviewView::OnCreate() == -1) {
        return -1;
    }
    // The toolbar is reworked only after the base creation has succeeded, so its buttons exist; a
    // -1 from the base is passed on unchanged.
    ReworkToolBar();
    return 0;
}

void CMyPreviewView::ReworkToolBar() {
    CDialog* bar = GetToolBar();
    if (bar == nullptr) {
        return;
    }
    CWnd* print = bar->GetDlgItem(static_cast<int>(ID_PREVIEW_PRINT));
    CWnd* next = bar->GetDlgItem(static_cast<int>(ID_PREVIEW_NEXT));
    CWnd* zoomIn = bar->GetDlgItem(static_cast<int>(ID_PREVIEW_ZOOMIN));
    // If the bar or any of these three buttons is missing, the toolbar keeps the framework's
    // layout.
    if (print == nullptr || next == nullptr || zoomIn == nullptr) {
        return;
    }
    // Places are in the bar's client coordinates, the coordinates MoveWindow takes for a child
    // window.
    const auto placeOf = [bar](CWnd* button) {
        CRect place;
        button->GetWindowRect(&place);
        bar->ScreenToClient(&place);
        return place;
    };
    const CRect printPlace = placeOf(print);
    const CRect nextPlace = placeOf(next);
    const CRect zoomPlace = placeOf(zoomIn);
    // The gap between Print and Next is reused between the moved buttons; for example, Print's
    // right edge at 80 and Next's left edge at 84 give a gap of 4.
    const int gap = nextPlace.left - printPlace.right;

    CString text;
    text.LoadString(IDS_PREVIEW_PAGE_SETUP);
    next->SetDlgCtrlID(static_cast<int>(ID_PREVIEW_PAGE_SETUP));
    next->SetWindowText(text);
    next->EnableWindow(TRUE); // whatever paging left on the Next button
    // Page Setup is one and a half times as wide as Next was: 60 pixels give 90.
    const int setupWidth = nextPlace.Width() * 3 / 2;
    next->MoveWindow(nextPlace.left, nextPlace.top, setupWidth, nextPlace.Height());
    for (UINT hidden : {ID_PREVIEW_PREV, ID_PREVIEW_NUMPAGE}) {
        if (CWnd* button = bar->GetDlgItem(static_cast<int>(hidden))) {
            button->ShowWindow(SW_HIDE);
        }
    }
    // With Next at 84, a width of 90 and a gap of 4, Zoom In starts at 178. Each moved button
    // takes Zoom In's size and top and advances x by its width plus the gap.
    int x = nextPlace.left + setupWidth + gap;
    for (UINT moved : {ID_PREVIEW_ZOOMIN, ID_PREVIEW_ZOOMOUT, ID_PREVIEW_CLOSE}) {
        if (CWnd* button = bar->GetDlgItem(static_cast<int>(moved))) {
            button->MoveWindow(x, zoomPlace.top, zoomPlace.Width(), zoomPlace.Height());
            x += zoomPlace.Width() + gap;
        }
    }
}

void CMyPreviewView::OnDraw(CDC* dc) {
    // OnSize ignores size messages while the base draws the pages, and handles them again
    // afterwards.
    m_bSizeHandling = FALSE;
    CPreviewView::OnDraw(dc);
    m_bSizeHandling = TRUE;
}

void CMyPreviewView::OnSize(UINT nType, int cx, int cy) {
    if (m_bSizeHandling) {
        CPreviewView::OnSize(nType, cx, cy);
    }
}

void CMyPreviewView::OnPreviewClose() {
    CPreviewView::OnPreviewClose();
    ResetFloatingPointUnit();
}

BOOL CMyPreviewView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    // Page Setup goes to the printed view while there is one; every other command, and Page Setup
    // without a printed view, takes the base route.
    if (nID == ID_FILE_PAGE_SETUP && GetPrintView() != nullptr) {
        return GetPrintView()->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    }
    return CPreviewView::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CMyPreviewView::OnPreviewPageSetup() {
    // The preview stays while the dialog runs: a cancelled dialog leaves it.
    CWinApp* app = AfxGetApp();
    // SendMessage returns only after the main window has handled the command. The parent stands in
    // when there is no application or main window.
    CWnd* mainWnd = app != nullptr && app->m_pMainWnd != nullptr ? app->m_pMainWnd : GetParent();
    if (mainWnd != nullptr) {
        mainWnd->SendMessage(WM_COMMAND, ID_FILE_PAGE_SETUP, 0);
    }
}
