// CMainFrame: the program's main window. It carries the menu bar (menu 128),
// the three toolbars, the status bar with its progress area, and closes
// itself to every command while the program is busy: while a progress
// display runs (g_bProgressActive) or while the driver interface is being
// connected (the command gate), commands and system commands are swallowed
// and menu and toolbar states stay as they are. Its placement and toolbar
// layout are kept in the profile. It builds the Export pop-up of the File
// menu and the owner-drawn Rescan pop-up, and owns the Scan List window.
#pragma once

#include "contracts/driver/DrvRecords.h"
#include "platform/ui/frames/FrameWnd.h"

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class CEditViewToolBar;
class CObjListDlg;
class CProgStatusBar;
class CStdToolBar;
class CViewToolBar;

class CMainFrame : public CFrameWnd {
public:
    CMainFrame();
    ~CMainFrame() override;

    // Greys (or enables) every item of the menu bar, by position.
    void EnableMenus(BOOL bEnable);
    // The command gate: FALSE while the driver interface is being connected.
    // The command guards set it, on whichever thread they run.
    void SetCmdMsgEnabled(BOOL bEnabled) { m_bCmdMsgEnabled = bEnabled; }
    BOOL IsCmdMsgEnabled() const { return m_bCmdMsgEnabled; }
    // While the user drags the frame's border the views draw nothing new;
    // they repaint once when the drag ends.
    BOOL IsBorderDrag() const { return m_bBorderDrag; }

    // Status bar: the text lock of a busy view or a picking mode (unlocking
    // shows "Ready"), the message text (unless a progress runs; shown when
    // the menu closes while the user is in one), and its visibility.
    void LockStatusText(BOOL bLock);
    void SetStatusText(const char* text);
    BOOL IsStatusBarVisible() const;
    CProgStatusBar* GetStatusBar() const { return m_pStatusBar.get(); }
    CStdToolBar* GetStdToolBar() const { return m_pStdToolBar.get(); }

    // Puts menu 206's pop-up as item 5 of the File menu, with "P&olyline..."
    // (command 33006) appended when bPolyline is set.
    void BuildExportMenu(BOOL bPolyline);
    CMenu* GetExportMenu() const { return m_pExportMenu.get(); }
    // The Scan List window (made with the frame, owned by it), shown or hidden.
    CObjListDlg* GetScanList() const { return m_pScanList.get(); }
    BOOL IsScanListVisible() const;
    void ShowScanList(BOOL bShow);
    // The Rescan button's image for family QRN (TRUE) or VEK.
    void SetRescanButtonImage(BOOL bFamilyQRN);

    // Where the Rescan pop-up learns the scanner's modes: fills them and
    // returns 0, or returns the connection error (1 port not ready, 2 no
    // firmware answer, 3 no driver), or -1 when there is no scanner to ask
    // and nothing to report (the user cancelled, or the failure was shown
    // already). Set by the application.
    using ScanModeSource = std::function<int(std::vector<tagSCANMODEINFO>& modes)>;
    void SetScanModeSource(ScanModeSource source) { m_scanModeSource = std::move(source); }
    // Shows the Rescan pop-up at the screen point: all five kinds with Ctrl
    // and Shift held (the scanner is not asked), else the kinds the
    // scanner's modes allow. After a failed connection the error is shown and
    // no pop-up follows (a rescan needs the scanner).
    void TrackRescanMenu(int x, int y);
    // The Rescan pop-up TrackRescanMenu shows, owner-drawn; FALSE (and the
    // message shown) when the scanner could not be asked.
    BOOL LoadRescanMenu(CMenu& menu);

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

protected:
    int OnCreate() override;
    void OnClose() override;
    void OnSysCommand(UINT nID, LPARAM lParam) override;
    // The border drag begins; it ends with the views repainted (hint 5).
    void OnEnterSizeMove() override;
    void OnExitSizeMove() override;
    // The prompt of the menu item the user is on, also over a locked status
    // text (a picking mode's gesture, a busy view's "Working..."), which
    // comes back when the menu closes.
    void OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu) override;
    void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
    void OnDrawItem(int nIDCtl, DRAWITEMSTRUCT* lpDrawItemStruct) override;
    // Export (33000, the toolbar button): the Export pop-up at the cursor;
    // offered while the document has data and no scan runs.
    void OnExport();
    void OnUpdateExport(CCmdUI* pCmdUI);

private:
    BOOL CreateToolBars();

    std::unique_ptr<CStdToolBar> m_pStdToolBar;
    std::unique_ptr<CEditViewToolBar> m_pEditViewToolBar;
    std::unique_ptr<CViewToolBar> m_pViewToolBar;
    std::unique_ptr<CProgStatusBar> m_pStatusBar;
    std::unique_ptr<CObjListDlg> m_pScanList;
    std::unique_ptr<CMenu> m_pExportMenu;
    std::atomic<BOOL> m_bCmdMsgEnabled{TRUE};
    BOOL m_bBorderDrag = FALSE;
    ScanModeSource m_scanModeSource;
};
