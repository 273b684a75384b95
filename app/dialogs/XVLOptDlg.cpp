// The options dialog of the XVL export.
#include "app/dialogs/XVLOptDlg.h"

#include "platform/ui/dialogs/DataExchange.h"

namespace {

constexpr int PERCENT_MIN = 1;
constexpr int PERCENT_MAX = 100;

} // namespace

CXVLOptDlg::CXVLOptDlg(CWnd* pParent) : CDialog(IDD_XVL_OPTION, pParent) {}

void CXVLOptDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_XVL_CURVED, m_bCurved);
    DDX_Check(pDX, IDC_XVL_REDUCE, m_bReduce);
    DDX_Text(pDX, IDC_XVL_PERCENT, m_nPercent);
    // This check runs on OK even while the edit is disabled, so m_nPercent must hold 1 to 100 when
    // the dialog opens, or OK fails the check.
    DDV_MinMaxInt(pDX, m_nPercent, PERCENT_MIN, PERCENT_MAX);
}

BOOL CXVLOptDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // The edit's enabled state starts from m_bReduce; a missing control is skipped.
    if (CWnd* percent = GetDlgItem(IDC_XVL_PERCENT))
        percent->EnableWindow(m_bReduce);
    return TRUE;
}

BOOL CXVLOptDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == IDC_XVL_REDUCE) {
        if (CWnd* percent = GetDlgItem(IDC_XVL_PERCENT))
            percent->EnableWindow(IsDlgButtonChecked(IDC_XVL_REDUCE) != 0);
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}
