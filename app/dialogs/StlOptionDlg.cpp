// The text or binary choice of the STL and scan-data exports.
#include "app/dialogs/StlOptionDlg.h"

CStlOptionDlg::CStlOptionDlg(CWnd* pParent) : CDialog(IDD_STL_OPTION, pParent) {}

BOOL CStlOptionDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // Text is checked only when the value is 0; the IDC_STL_TEXT to IDC_STL_BINARY range keeps
    // exactly one of the two checked.
    CheckRadioButton(IDC_STL_TEXT, IDC_STL_BINARY, m_nFormat == 0 ? IDC_STL_TEXT : IDC_STL_BINARY);
    return TRUE;
}

BOOL CStlOptionDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    // A click stores the choice at once, so no data exchange is needed on OK. Other commands, OK
    // and Cancel among them, go to the base class.
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case IDC_STL_TEXT:
            m_nFormat = 0;
            return TRUE;
        case IDC_STL_BINARY:
            m_nFormat = 1;
            return TRUE;
        default:
            break;
        }
    }
    return CDialog::OnCommand(wParam, lParam);
}
