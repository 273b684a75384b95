// CStatusBar: the frame's status bar, a row of panes. Pane 0 stretches and
// shows the frame's messages (its window text: WM_SETTEXT sets it); the other
// panes are indicators, each as wide as the text of its string id, whose text
// and enabled state their update handlers set at idle (an indicator that is
// disabled shows nothing). A text wider than its pane is shown whole in a
// smaller font (FitPaneText). Child windows may be laid over a pane (a
// progress bar) at its rectangle, GetItemRect.
#pragma once

#include "platform/core/strings/String.h"
#include "platform/ui/frames/ControlBar.h"
#include "platform/ui/frames/FrameMessages.h"
#include "platform/ui/gdi/GdiObjects.h"

#include <map>
#include <memory>
#include <vector>

class CDC;

// Pane styles.
constexpr UINT SBPS_NORMAL = 0x0000;
constexpr UINT SBPS_NOBORDERS = 0x0100;
constexpr UINT SBPS_DISABLED = 0x04000000;
constexpr UINT SBPS_STRETCH = 0x08000000;

class CStatusBar : public CControlBar {
public:
    CStatusBar();

    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
                UINT nID = AFX_IDW_STATUS_BAR);
    // The panes: ID_SEPARATOR gives a pane without an indicator (the first
    // one stretches), any other id an indicator sized by its string.
    BOOL SetIndicators(const UINT* lpIDArray, int nIDCount);

    int GetCount() const { return static_cast<int>(m_panes.size()); }
    int CommandToIndex(UINT nIDFind) const;
    UINT GetItemID(int nIndex) const;
    void GetItemRect(int nIndex, LPRECT lpRect) const;
    CString GetPaneText(int nIndex) const;
    BOOL SetPaneText(int nIndex, LPCTSTR text, BOOL bUpdate = TRUE);
    UINT GetPaneStyle(int nIndex) const;
    void SetPaneStyle(int nIndex, UINT nStyle);
    // The font the bar writes with.
    CFont* GetFont() { return &m_font; }

    // The bar's font size and the least size a text too wide for its pane
    // is shrunk to, in tenths of a point.
    static constexpr int TEXT_POINTS = 90;
    static constexpr int MIN_TEXT_POINTS = 70;
    // How a pane shows its text (OnPaint draws it so): in the bar's font, or,
    // when that is wider than the pane, in the largest smaller size, in steps
    // of half a point down to MIN_TEXT_POINTS, in which it fits whole. A text
    // that fits in none is cut with an ellipsis at the least size, and the
    // bar's tooltip shows it whole.
    struct PaneTextFit {
        int points; // tenths of a point
        CString shown;
        BOOL whole;
    };
    PaneTextFit FitPaneText(int nIndex);

    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void OnPaint() override;
    void OnSize(UINT nType, int cx, int cy) override;

private:
    struct Pane {
        UINT id = 0;
        UINT style = 0;
        int width = 0; // for indicators: the text's width
        CString text;
    };
    void LayoutPanes();
    CFont* FontOfSize(int points);
    PaneTextFit FitPaneText(CDC& dc, int nIndex);
    // The tooltip: the whole text of pane 0 while it is cut.
    void ShowCutText(const CString& text);

    std::vector<Pane> m_panes;
    std::vector<CRect> m_paneRects;
    CFont m_font;
    std::map<int, std::unique_ptr<CFont>> m_smallerFonts; // by size, made when first needed
    CString m_strCutText;
};
