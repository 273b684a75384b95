/*
 * Shows a scan object's property text in a dialog and can copy it to the clipboard. OnInitDialog
 * loads the information icon and puts m_strText in the text control, so m_strText must be set
 * before the dialog is created. OnPaint draws the icon at its placeholder's position, and
 * OnCommand turns the copy button's click into CopyToClipboard.
 */
#include "app/scanlist/PropertyDlg.h"

#include "platform/ui/gdi/Icon.h"
#include "platform/ui/gdi/WindowDc.h"
#include "platform/ui/windows/Desktop.h"

#include <string>

CPropertyDlg::CPropertyDlg(CWnd* pParent) : CDialog(IDD_PROPERTY, pParent) {}

BOOL CPropertyDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_hIcon = LoadStandardIcon(IDI_INFORMATION);
    SetDlgItemText(IDC_PROPERTY_TEXT, m_strText);
    return TRUE;
}

void CPropertyDlg::OnPaint() {
    CPaintDC dc(this);
    CWnd* place = GetDlgItem(IDC_PROPERTY_ICON);
    // Without an icon or a placeholder control, nothing is drawn.
    if (m_hIcon == nullptr || place == nullptr) {
        return;
    }
    CRect rect;
    place->GetWindowRect(&rect);
    // The placeholder's screen rectangle is turned into client coordinates for drawing.
    ScreenToClient(&rect);
    DrawIcon(&dc, rect.left, rect.top, m_hIcon);
}

BOOL CPropertyDlg::CopyToClipboard() const {
    std::string text(m_strText.GetString());
    // Each CRLF loses its '\r', and the search goes on from the '\n' left behind: "A\r\nB\r\n"
    // becomes "A\nB\n".
    for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at)) {
        text.erase(at, 1);
    }
    return SetClipboardText(text.c_str());
}

BOOL CPropertyDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == IDC_PROPERTY_CLIPBOARD && HIWORD(wParam) == BN_CLICKED) {
        CopyToClipboard();
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}
