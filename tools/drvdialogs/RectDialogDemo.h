// The rectangle scan-area dialog on the built-in plane machine's mode, with
// three areas, the second selected and the Z-upper limit on; and a window of
// the dialog's size that paints the dialog's table view where the dialog
// shows it. The table view's ruler labels can be drawn in a font of another
// height, as a desktop with larger fonts gives them.
#pragma once

#include <memory>

class CWnd;
class CTableViewWindow;
class CSetAreaRectDlg;
class CScanModeInfo;
class CScanParam;

class CRectDialogDemo {
public:
    // rulerFontHeight: the character height in pixels of the table view's
    // ruler labels (in the desktop's sans-serif face); 0 keeps the view's
    // own font.
    explicit CRectDialogDemo(int rulerFontHeight = 0);
    ~CRectDialogDemo();
    // Shows the dialog at (x, y) and the painted view beside it.
    bool Show(int x, int y);
    CWnd& GetDialog();
    CWnd& GetViewWindow();

private:
    int m_nRulerFontHeight;
    std::unique_ptr<CScanModeInfo> m_pInfo;
    std::unique_ptr<CScanParam> m_pParam;
    std::unique_ptr<CSetAreaRectDlg> m_pDialog;
    std::unique_ptr<CTableViewWindow> m_pWindow;
};
