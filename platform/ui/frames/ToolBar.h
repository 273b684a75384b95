// CToolBar: a row of buttons docked in a frame, made from a toolbar resource
// (buttons and their images). Pressing a button sends its command to the
// frame; the buttons' states come through the frame's command route at idle
// (a button whose command nobody handles is disabled). The text after '\n'
// of a button's command string is its tooltip (CBRS_TOOLTIPS), the text
// before it the status bar's prompt while the mouse rests on it
// (CBRS_FLYBY). A separator may be widened to host a child window of the
// bar; the child moves with it.
#pragma once

#include "platform/ui/frames/ControlBar.h"

#include <memory>

// Button styles.
constexpr UINT TBBS_BUTTON = 0x00;
constexpr UINT TBBS_SEPARATOR = 0x01;
constexpr UINT TBBS_CHECKBOX = 0x02;
// Toolbar control styles.
constexpr DWORD TBSTYLE_FLAT = 0x0800;

class CToolBar : public CControlBar {
public:
    CToolBar();
    ~CToolBar() override;

    BOOL CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle = TBSTYLE_FLAT,
                  DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT nID = AFX_IDW_TOOLBAR);
    // The buttons and images of toolbar resource nIDResource.
    BOOL LoadToolBar(UINT nIDResource);
    // Appends the images of a bitmap resource (as wide as a button image
    // each); the index of the first, -1 on failure.
    int AddBitmap(UINT nIDBitmap);

    int GetCount() const;
    int CommandToIndex(UINT nIDFind) const;
    UINT GetItemID(int nIndex) const;
    void GetItemRect(int nIndex, LPRECT lpRect) const;
    void GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const;
    // A separator's image is its width in pixels.
    void SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage);
    UINT GetButtonStyle(int nIndex) const;

    // Whether the button is enabled and checked as the bar shows it now.
    BOOL IsButtonEnabled(int nIndex) const;
    BOOL IsButtonChecked(int nIndex) const;
    void SetButtonState(int nIndex, BOOL bEnabled, int nCheck);

    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

    struct Impl;

private:
    void RebuildButtons();
    std::unique_ptr<Impl> m_pToolBar;
};
