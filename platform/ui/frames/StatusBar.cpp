#include "platform/ui/frames/StatusBar.h"

#include "platform/ui/frames/FrameWnd.h"
#include "platform/ui/gdi/Dc.h"
#include "platform/ui/gdi/SysColor.h"
#include "platform/ui/gdi/WindowDc.h"
#include "platform/ui/qt/WindowAccess.h"
#include "platform/ui/qt/WindowWidgets.h"

#include <QWidget>

namespace {

constexpr int kBarHeight = 24;
constexpr int kPaneGap = 2;    // between panes, and at the bar's ends
constexpr int kTextMargin = 4; // inside a pane, each side
constexpr int kBorderTop = 2;  // above the panes

// An indicator pane's state through the command route.
class CStatusCmdUI : public CCmdUI {
public:
    explicit CStatusCmdUI(CStatusBar* bar) : m_pBar(bar) {}

protected:
    void ApplyEnable(BOOL bOn) override {
        const UINT style = m_pBar->GetPaneStyle(static_cast<int>(m_nIndex));
        m_pBar->SetPaneStyle(static_cast<int>(m_nIndex),
                             bOn ? (style & ~SBPS_DISABLED) : (style | SBPS_DISABLED));
    }
    void ApplyText(LPCTSTR text) override { m_pBar->SetPaneText(static_cast<int>(m_nIndex), text); }

private:
    CStatusBar* m_pBar;
};

} // namespace

CStatusBar::CStatusBar() {
    m_font.CreatePointFont(90, "DejaVu Sans");
}

BOOL CStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
    if (!CreateBar(ui::WidgetClass::StatusBar, pParentWnd, dwStyle, nID)) {
        return FALSE;
    }
    if (QWidget* widget = ui::WidgetOf(this)) {
        widget->setFixedHeight(kBarHeight);
    }
    if (auto* frame = dynamic_cast<CFrameWnd*>(pParentWnd)) {
        frame->DockControlBar(this);
    }
    return TRUE;
}

BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount) {
    m_panes.clear();
    CClientDC dc(this);
    CFont* old = dc.SelectObject(&m_font);
    for (int i = 0; i < nIDCount; ++i) {
        Pane pane;
        pane.id = lpIDArray[i];
        if (pane.id != ID_SEPARATOR) {
            CString text;
            text.LoadString(pane.id);
            pane.width = dc.GetTextExtent(static_cast<LPCTSTR>(text)).cx;
        }
        m_panes.push_back(pane);
    }
    dc.SelectObject(old);
    if (!m_panes.empty()) {
        m_panes[0].style |= SBPS_NOBORDERS | SBPS_STRETCH;
    }
    LayoutPanes();
    Invalidate();
    return TRUE;
}

int CStatusBar::CommandToIndex(UINT nIDFind) const {
    for (int i = 0; i < GetCount(); ++i) {
        if (m_panes[i].id == nIDFind) {
            return i;
        }
    }
    return -1;
}

UINT CStatusBar::GetItemID(int nIndex) const {
    return nIndex >= 0 && nIndex < GetCount() ? m_panes[nIndex].id : 0;
}

void CStatusBar::GetItemRect(int nIndex, LPRECT lpRect) const {
    *lpRect = nIndex >= 0 && nIndex < static_cast<int>(m_paneRects.size()) ? m_paneRects[nIndex]
                                                                           : CRect();
}

CString CStatusBar::GetPaneText(int nIndex) const {
    return nIndex >= 0 && nIndex < GetCount() ? m_panes[nIndex].text : CString();
}

BOOL CStatusBar::SetPaneText(int nIndex, LPCTSTR text, BOOL bUpdate) {
    if (nIndex < 0 || nIndex >= GetCount()) {
        return FALSE;
    }
    const CString value(text != nullptr ? text : "");
    if (m_panes[nIndex].text == value) {
        return TRUE;
    }
    m_panes[nIndex].text = value;
    if (bUpdate && nIndex < static_cast<int>(m_paneRects.size())) {
        InvalidateRect(&m_paneRects[nIndex]);
    }
    return TRUE;
}

UINT CStatusBar::GetPaneStyle(int nIndex) const {
    return nIndex >= 0 && nIndex < GetCount() ? m_panes[nIndex].style : 0;
}

void CStatusBar::SetPaneStyle(int nIndex, UINT nStyle) {
    if (nIndex >= 0 && nIndex < GetCount() && m_panes[nIndex].style != nStyle) {
        m_panes[nIndex].style = nStyle;
        Invalidate();
    }
}

void CStatusBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
    CStatusCmdUI state(this);
    state.m_nIndexMax = static_cast<UINT>(GetCount());
    for (int i = 0; i < GetCount(); ++i) {
        if (m_panes[i].id == ID_SEPARATOR) {
            continue;
        }
        state.m_nIndex = static_cast<UINT>(i);
        state.m_nID = m_panes[i].id;
        state.DoUpdate(pTarget, bDisableIfNoHndler);
    }
}

LRESULT CStatusBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SETTEXT) {
        SetPaneText(0, reinterpret_cast<LPCTSTR>(lParam));
        return TRUE;
    }
    return CControlBar::WindowProc(message, wParam, lParam);
}

void CStatusBar::OnSize(UINT, int, int) {
    LayoutPanes();
    Invalidate();
}

void CStatusBar::LayoutPanes() {
    CRect client;
    GetClientRect(&client);
    m_paneRects.assign(m_panes.size(), CRect());
    // Indicators from the right, then pane 0 takes what is left.
    int right = client.right - kPaneGap;
    for (int i = GetCount() - 1; i >= 1; --i) {
        const int width = m_panes[i].width + 2 * kTextMargin;
        m_paneRects[i] = CRect(right - width, kBorderTop, right, client.bottom);
        right -= width + kPaneGap;
    }
    if (!m_panes.empty()) {
        m_paneRects[0] = CRect(kPaneGap, kBorderTop, std::max(kPaneGap, right), client.bottom);
    }
}

void CStatusBar::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, GetSysColor(COLOR_3DFACE));
    CFont* old = dc.SelectObject(&m_font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(GetSysColor(COLOR_BTNTEXT));
    for (int i = 0; i < GetCount() && i < static_cast<int>(m_paneRects.size()); ++i) {
        const CRect& pane = m_paneRects[i];
        if ((m_panes[i].style & SBPS_NOBORDERS) == 0) {
            dc.Draw3dRect(&pane, GetSysColor(COLOR_3DSHADOW), GetSysColor(COLOR_3DHILIGHT));
        }
        if ((m_panes[i].style & SBPS_DISABLED) == 0 && !m_panes[i].text.IsEmpty()) {
            const CSize extent = dc.GetTextExtent(static_cast<LPCTSTR>(m_panes[i].text));
            dc.TextOut(pane.left + kTextMargin, pane.top + (pane.Height() - extent.cy) / 2,
                       static_cast<LPCTSTR>(m_panes[i].text));
        }
    }
    dc.SelectObject(old);
}
