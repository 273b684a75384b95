/*
 * Ties a bar's registration to the frame it is created in. CreateBar adds the bar to the frame's
 * list. Both OnDestroy and the destructor take it out and clear m_pDockSite, so the frame's list
 * never keeps a bar that is gone.
 */
#include "platform/ui/frames/ControlBar.h"

#include "platform/ui/frames/FrameWnd.h"
#include "platform/ui/qt/WindowWidgets.h"

CControlBar::~CControlBar() {
    if (m_pDockSite != nullptr) {
        m_pDockSite->RemoveControlBar(this);
        m_pDockSite = nullptr;
    }
}

BOOL CControlBar::CreateBar(ui::WidgetClass widgetClass, CWnd* pParentWnd, DWORD dwStyle,
                            UINT nID) {
    auto* frame = dynamic_cast<CFrameWnd*>(pParentWnd);
    // Only the alignment, tooltip, fly-by, gripper and dynamic-size bits are kept as the bar
    // style. The whole dwStyle, plus WS_CHILD, goes to the window.
    m_dwBarStyle =
        dwStyle & (CBRS_ALIGN_ANY | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_GRIPPER | CBRS_SIZE_DYNAMIC);
    if (!CreateWindowOf(widgetClass, nullptr, dwStyle | WS_CHILD, CRect(0, 0, 0, 0), pParentWnd,
                        nID)) {
        return FALSE;
    }
    // A parent that is not a CFrameWnd leaves the bar with no dock site, so its unhandled commands
    // are not forwarded.
    if (frame != nullptr) {
        m_pDockSite = frame;
        frame->AddControlBar(this);
    }
    return TRUE;
}

void CControlBar::OnDestroy() {
    if (m_pDockSite != nullptr) {
        m_pDockSite->RemoveControlBar(this);
        m_pDockSite = nullptr;
    }
    CWnd::OnDestroy();
}

BOOL CControlBar::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (CWnd::OnCommand(wParam, lParam)) {
        return TRUE; // the bar's own (the status bar's Cancel)
    }
    // A zero lParam means no control sent the command (a menu or accelerator), so it is not
    // forwarded.
    if (lParam == 0 || m_pDockSite == nullptr) {
        return FALSE;
    }
    m_pDockSite->SendMessage(WM_COMMAND, wParam, lParam);
    return TRUE;
}
