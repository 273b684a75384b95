/*
 * Creates the main frame's toolbars. One id serves as the bar's window id, its toolbar resource
 * and its string. The title is the string's text after the first '\n', and each bar docks at the
 * top of the frame. CFrameToolBar shows the hand cursor over its whole area.
 */
#include "app/frame/FrameToolBars.h"

#include "app/shell/MainFrameIds.h"
#include "platform/core/strings/String.h"
#include "platform/ui/gdi/Cursor.h"

// Returning TRUE ends the cursor handling here, so nothing resets the hand cursor afterwards.
BOOL CFrameToolBar::OnSetCursor(CWnd*, UINT, UINT) {
    ::SetCursor(::LoadCursor(IDC_TOOLBAR_HAND));
    return TRUE;
}

BOOL CreateFrameToolBar(CToolBar& bar, CFrameWnd* pFrame, UINT nID) {
    constexpr DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS |
                            CBRS_FLYBY | CBRS_SIZE_DYNAMIC;
    if (!bar.CreateEx(pFrame, TBSTYLE_FLAT, style, nID) || !bar.LoadToolBar(nID)) {
        return FALSE;
    }
    CString text;
    text.LoadString(nID);
    // For a string "Prompt\nView" the title is "View"; a string with no '\n' gives an empty title.
    const int newline = text.Find('\n');
    bar.SetWindowText(newline >= 0 ? static_cast<LPCTSTR>(text.Mid(newline + 1)) : "");
    bar.EnableDocking(CBRS_ALIGN_TOP);
    // The frame must accept top docking before DockControlBar can place the bar there.
    pFrame->EnableDocking(CBRS_ALIGN_TOP);
    pFrame->DockControlBar(&bar);
    return TRUE;
}

BOOL CEditViewToolBar::Create(CFrameWnd* pFrame) {
    return CreateFrameToolBar(*this, pFrame, IDR_EDITVIEW_TOOLBAR);
}

BOOL CViewToolBar::Create(CFrameWnd* pFrame) {
    return CreateFrameToolBar(*this, pFrame, IDR_VIEW_TOOLBAR);
}
