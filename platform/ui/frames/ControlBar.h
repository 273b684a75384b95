// CControlBar: a bar docked at a side of a frame (toolbars, the status bar).
// A bar belongs to the frame it was created in; the frame lays it out around
// the view, shows and hides it, keeps its state in the profile and asks it at
// idle to bring its items up to date through the command route.
#pragma once

#include "platform/ui/frames/FrameMessages.h"
#include "platform/ui/windows/Wnd.h"

class CFrameWnd;

// Docking sides of control bars (CBRS_ALIGN_*) and bar styles.
constexpr DWORD CBRS_ALIGN_LEFT = 0x1000;
constexpr DWORD CBRS_ALIGN_TOP = 0x2000;
constexpr DWORD CBRS_ALIGN_RIGHT = 0x4000;
constexpr DWORD CBRS_ALIGN_BOTTOM = 0x8000;
constexpr DWORD CBRS_ALIGN_ANY = 0xF000;
constexpr DWORD CBRS_TOP = CBRS_ALIGN_TOP;
constexpr DWORD CBRS_BOTTOM = CBRS_ALIGN_BOTTOM;
constexpr DWORD CBRS_TOOLTIPS = 0x0010;
constexpr DWORD CBRS_FLYBY = 0x0020;
constexpr DWORD CBRS_GRIPPER = 0x00400000;
constexpr DWORD CBRS_SIZE_DYNAMIC = 0x0400;

class CControlBar : public CWnd {
public:
    ~CControlBar() override;

    DWORD GetBarStyle() const { return m_dwBarStyle; }
    void SetBarStyle(DWORD dwStyle) { m_dwBarStyle = dwStyle; }
    void EnableDocking(DWORD dwDockStyle) { m_dwDockStyle = dwDockStyle; }
    DWORD GetDockStyle() const { return m_dwDockStyle; }
    CFrameWnd* GetDockingFrame() const { return m_pDockSite; }
    BOOL IsVisible() const { return IsWindowVisible(); }

    // Updates the bar's items through the frame's command route.
    virtual void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) = 0;

protected:
    friend class CFrameWnd;
    // Creates the bar's window of the widget class in the frame.
    BOOL CreateBar(ui::WidgetClass widgetClass, CWnd* pParentWnd, DWORD dwStyle, UINT nID);
    void OnDestroy() override;
    // A command of a control on the bar that the bar does not handle itself
    // (the Scan button on the standard toolbar) goes to the frame the bar is
    // docked in, whose command route handles it as it does the bar's buttons.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    DWORD m_dwBarStyle = 0;
    DWORD m_dwDockStyle = 0;
    CFrameWnd* m_pDockSite = nullptr;
};
