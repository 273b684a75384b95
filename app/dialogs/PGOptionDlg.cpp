/*
 * Shows the three separator radio buttons for delimiter and updates the member on each click.
 * Saving the dialog reads nothing back, so the value comes only from the clicks.
 */
#include "app/dialogs/PGOptionDlg.h"

#include "platform/ui/dialogs/DataExchange.h"

CPGOptionDlg::CPGOptionDlg(CWnd* pParent) : CDialog(IDD_PG_OPTION, pParent) {}

void CPGOptionDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    if (!pDX->m_bSaveAndValidate)
        DDX_Radio(pDX, IDC_PG_COMMA, delimiter);
}

BOOL CPGOptionDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    return 1;
}

BOOL CPGOptionDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED && id >= IDC_PG_COMMA && id <= IDC_PG_TAB) {
        // The ids are consecutive, so the separator index is the offset from the comma button; the
        // space button (1196) gives 1. The click is consumed without reaching the base class.
        delimiter = id - IDC_PG_COMMA;
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}
