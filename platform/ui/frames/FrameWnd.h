// CFrameWnd: a top-level window with a menu bar, control bars (toolbars and
// a status bar) around its client view, and accelerators. Commands from its
// menu, accelerators, bars and other windows travel the frame's route: the
// active view (which hands on to its document), the frame's own message map,
// then the application. Menu items and bar buttons learn their state through
// the same route (CCmdUI) when a menu opens and when the program is idle; an
// item whose command nobody handles is disabled.
//
// A frame deletes itself when its window is destroyed; the application's
// main frame ends the program when it closes.
#pragma once

#include "platform/core/resources/AcceleratorTable.h"
#include "platform/ui/frames/ControlBar.h"
#include "platform/ui/frames/FrameMessages.h"
#include "platform/ui/frames/Menu.h"
#include "platform/ui/windows/DropFiles.h"
#include "platform/ui/windows/Wnd.h"

#include <memory>
#include <string>
#include <vector>

class CDocument;
class CView;

// What a frame is made with: the view it creates as its client, and the
// document that view shows.
struct CCreateContext {
    CView* (*m_pNewView)() = nullptr;
    CDocument* m_pCurrentDoc = nullptr;
};

class CFrameWnd : public CWnd {
public:
    CFrameWnd();
    ~CFrameWnd() override;

    // Creates the frame: title from string nIDResource (the text before its
    // first '\n'), menu bar from menu nIDResource and accelerators from table
    // nIDResource when the module has them. The client view comes from the context.
    virtual BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW,
                           CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);

    // The client view and its document.
    CView* GetActiveView() const { return m_pActiveView; }
    void SetActiveView(CView* pView);
    CDocument* GetActiveDocument() const;
    // The view's first update, the frame's title from the document, the frame shown.
    void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible);
    // Ends a print preview running over the frame's view as its Close button
    // does (its pages show the document as it was): whatever changes the
    // document calls it first. Nothing without a preview.
    void ClosePrintPreview();
    // Title "<document> - <application>".
    void OnUpdateFrameTitle();

    // The menu bar (owned by the frame).
    CMenu* GetMenu() { return m_menu.GetSafeHmenu() != nullptr ? &m_menu : nullptr; }
    // Shows the menu bar's items as they are now.
    void DrawMenuBar();

    // Control bars: kept in the order they were created around the view.
    CControlBar* GetControlBar(UINT nID) const;
    const std::vector<CControlBar*>& GetControlBars() const { return m_controlBars; }
    void ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay);
    void EnableDocking(DWORD dwDockStyle);
    // Docks the bar at the side the dock bar id names (AFX_IDW_DOCKBAR_*; 0:
    // the bar's own side), on a row of its own, or after the bar whose
    // window holds the point rect's top left when rect is given.
    void DockControlBar(CControlBar* pBar, UINT nDockBarID = 0, LPCRECT rect = nullptr);
    // Places the bars and the view in the client area.
    void RecalcLayout(BOOL bNotify = TRUE);
    // Saves and restores which bars show and where they are docked, in the
    // application's profile under the section named.
    void SaveBarState(LPCTSTR profileName) const;
    void LoadBarState(LPCTSTR profileName);

    // Status text of pane 0 of the status bar: a string id (its text after
    // '\n' is the tooltip, so the part before it), or a text.
    void SetMessageText(UINT nID);
    void SetMessageText(LPCTSTR text);
    CWnd* GetMessageBar() const;

    // Whether files dragged from the desktop may be dropped on the frame
    // (WM_DROPFILES).
    void DragAcceptFiles(BOOL bAccept = TRUE);
    // The screen's work area (without panels).
    static RECT GetWorkArea();

    // Keys before they reach the focus window: the frame's accelerators.
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // View, document, frame, application.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    // Updates every control bar through the command route (run at idle).
    void OnIdleUpdateCmdUI();

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    int OnCreate() override;
    void OnClose() override;
    void OnDestroy() override;
    void PostNcDestroy() override;
    // WM_SYSCOMMAND: SC_CLOSE closes, SC_MAXIMIZE/SC_MINIMIZE/SC_RESTORE show.
    virtual void OnSysCommand(UINT nID, LPARAM lParam);
    // WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE: the user starts and ends dragging
    // the frame's border; by default nothing.
    virtual void OnEnterSizeMove() {}
    virtual void OnExitSizeMove() {}
    // WM_INITMENUPOPUP: every item's state through the command route.
    virtual void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
    // WM_MENUSELECT: the status bar shows the prompt of the item the user is
    // on; the idle text for no item (item 0), a pop-up entry, a separator,
    // and when the menu closes (flags 0xFFFF).
    virtual void OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu);
    virtual void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    // WM_DROPFILES: the application opens the first file dropped (the
    // program holds one document).
    virtual void OnDropFiles(HDROP hDropInfo);
    // Creates the client view of the context.
    virtual BOOL OnCreateClient(CCreateContext* pContext);
    // The frame's own commands: status bar and toolbar visibility (their bar
    // ids), Exit.
    void OnBarCheck(UINT nID);
    void OnUpdateControlBarMenu(CCmdUI* pCmdUI);
    void OnAppExit();

    AcceleratorTable m_accelerators;
    CString m_strTitle;

private:
    friend class CControlBar;
    void AddControlBar(CControlBar* pBar);
    void RemoveControlBar(CControlBar* pBar);

    CMenu m_menu;
    CView* m_pActiveView = nullptr;
    std::unique_ptr<CView> m_pOwnedView;
    CDocument* m_pCreateDocument = nullptr; // the document when there is no view
    CCreateContext* m_pCreateContext = nullptr;
    std::vector<CControlBar*> m_controlBars;
    DWORD m_dwDockStyle = 0;
    UINT m_nIDTracking = 0; // the command whose prompt the status bar shows
};
