#include "platform/ui/frames/StatusBar.h"

#include "platform/ui/frames/FrameWnd.h"
#include "platform/ui/gdi/Dc.h"
#include "platform/ui/gdi/SysColor.h"
#include "platform/ui/gdi/WindowDc.h"
#include "platform/ui/qt/WindowAccess.h"
#include "platform/ui/qt/WindowWidgets.h"

#include <QString>
#include <QWidget>

#include <string>

namespace {

constexpr int kBarHeight = 24;
constexpr int kPaneGap = 2;    // between panes, and at the bar's ends
constexpr int kTextMargin = 4; // inside a pane, each side
constexpr int kBorderTop = 2;  // above the panes
constexpr int kPointsStep = 5; // tenths of a point between the sizes tried
constexpr const char* kFace = "DejaVu Sans";
constexpr const char* kEllipsis = "\xE2\x80\xA6";

// The byte length of the longest start of text, cut at a character boundary,
// that fits into width with the ellipsis after it.
int CutLength(CDC& dc, const std::string& text, int width) {
    int fitting = 0;
    for (std::size_t end = 1; end <= text.size(); ++end) {
        const bool boundary =
            end == text.size() || (static_cast<unsigned char>(text[end]) & 0xC0) != 0x80;
        if (!boundary) {
            continue;
        }
        if (dc.GetTextExtent(text.substr(0, end) + kEllipsis).cx > width) {
            break;
        }
        fitting = static_cast<int>(end);
    }
    return fitting;
}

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
    m_font.CreatePointFont(TEXT_POINTS, kFace);
}

CFont* CStatusBar::FontOfSize(int points) {
    if (points == TEXT_POINTS) {
        return &m_font;
    }
    std::unique_ptr<CFont>& font = m_smallerFonts[points];
    if (!font) {
        font = std::make_unique<CFont>();
        font->CreatePointFont(points, kFace);
    }
    return font.get();
}

CStatusBar::PaneTextFit CStatusBar::FitPaneText(int nIndex) {
    CClientDC dc(this);
    return FitPaneText(dc, nIndex);
}

CStatusBar::PaneTextFit CStatusBar::FitPaneText(CDC& dc, int nIndex) {
    PaneTextFit fit{TEXT_POINTS, GetPaneText(nIndex), TRUE};
    if (nIndex < 0 || nIndex >= static_cast<int>(m_paneRects.size()) || fit.shown.IsEmpty()) {
        return fit;
    }
    const int width = m_paneRects[nIndex].Width() - 2 * kTextMargin;
    CFont* old = dc.SelectObject(&m_font);
    const std::string text(static_cast<LPCTSTR>(fit.shown));
    for (; fit.points >= MIN_TEXT_POINTS; fit.points -= kPointsStep) {
        dc.SelectObject(FontOfSize(fit.points));
        if (dc.GetTextExtent(text).cx <= width) {
            dc.SelectObject(old);
            return fit;
        }
    }
    fit.points = MIN_TEXT_POINTS;
    dc.SelectObject(FontOfSize(fit.points));
    fit.shown = CString(
        (text.substr(0, static_cast<std::size_t>(CutLength(dc, text, width))) + kEllipsis).c_str());
    fit.whole = FALSE;
    dc.SelectObject(old);
    return fit;
}

void CStatusBar::ShowCutText(const CString& text) {
    if (m_strCutText == text) {
        return;
    }
    m_strCutText = text;
    if (QWidget* widget = ui::WidgetOf(this)) {
        widget->setToolTip(QString::fromUtf8(static_cast<LPCTSTR>(text)));
    }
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
    CString cut;
    for (int i = 0; i < GetCount() && i < static_cast<int>(m_paneRects.size()); ++i) {
        const CRect& pane = m_paneRects[i];
        if ((m_panes[i].style & SBPS_NOBORDERS) == 0) {
            dc.Draw3dRect(&pane, GetSysColor(COLOR_3DSHADOW), GetSysColor(COLOR_3DHILIGHT));
        }
        if ((m_panes[i].style & SBPS_DISABLED) == 0 && !m_panes[i].text.IsEmpty()) {
            const PaneTextFit fit = FitPaneText(dc, i);
            if (!fit.whole) {
                cut = m_panes[i].text;
            }
            dc.SelectObject(FontOfSize(fit.points));
            const CSize extent = dc.GetTextExtent(static_cast<LPCTSTR>(fit.shown));
            dc.TextOut(pane.left + kTextMargin, pane.top + (pane.Height() - extent.cy) / 2,
                       static_cast<LPCTSTR>(fit.shown));
        }
    }
    dc.SelectObject(old);
    ShowCutText(cut);
}
