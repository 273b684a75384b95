// The rectangle scan-area dialog on the built-in plane machine's mode, with
// three areas, the second selected and the Z-upper limit on; and a window of
// the dialog's size that paints the dialog's table view where the dialog
// shows it.
#pragma once

#include <memory>

class CWnd;
class CTableViewWindow;
class CSetAreaRectDlg;
class CScanModeInfo;
class CScanParam;

class CRectDialogDemo {
public:
    CRectDialogDemo();
    ~CRectDialogDemo();
    // Shows the dialog at (x, y) and the painted view beside it.
    bool Show(int x, int y);
    CWnd& GetDialog();
    CWnd& GetViewWindow();

private:
    std::unique_ptr<CScanModeInfo> m_pInfo;
    std::unique_ptr<CScanParam> m_pParam;
    std::unique_ptr<CSetAreaRectDlg> m_pDialog;
    std::unique_ptr<CTableViewWindow> m_pWindow;
};
