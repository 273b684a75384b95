// The program's Yes/No/Cancel question with its "do not show again" box.
#include "app/dialogs/MessageBoxDlg.h"

#include "platform/ui/dialogs/DataExchange.h"
#include "platform/ui/gdi/Icon.h"
#include "platform/ui/gdi/WindowDc.h"

namespace {

constexpr int ICON_LEFT = 10;
constexpr int ICON_TOP = 10;

} // namespace

CMessageBox::CMessageBox(CWnd* pParent) : CDialog(IDD_MESSAGE_BOX, pParent) {}

void CMessageBox::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_MSGBOX_DONT_SHOW, m_bDontShow);
}

BOOL CMessageBox::OnInitDialog() {
    CDialog::OnInitDialog();
    CString text = m_strMessage;
    // A non-zero string id replaces the text member.
    if (m_nMessageId != 0)
        text.LoadString(m_nMessageId);
    SetDlgItemText(IDC_MSGBOX_TEXT, text);
    return TRUE;
}

void CMessageBox::Answer(int result) {
    m_nResult = result;
    // The answer is stored first. If reading the check box fails validation, the dialog stays open
    // with m_nResult already set.
    if (UpdateData(TRUE))
        EndDialog(IDOK);
}

BOOL CMessageBox::OnCommand(WPARAM wParam, LPARAM lParam) {
    // Only button clicks are answered here; other notifications go to the base class.
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case IDC_MSGBOX_YES:
        case IDC_MSGBOX_YES_ALT:
            Answer(IDYES);
            return TRUE;
        case IDC_MSGBOX_NO:
            Answer(IDNO);
            return TRUE;
        default:
            break;
        }
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CMessageBox::OnCancel() {
    // The base cancel path does not read the check box, so m_bDontShow keeps its value from before
    // DoModal.
    m_nResult = IDCANCEL;
    CDialog::OnCancel();
}

void CMessageBox::OnPaint() {
    CPaintDC dc(this);
    // The standard warning icon is drawn at a fixed 10, 10 in client coordinates.
    DrawIcon(&dc, ICON_LEFT, ICON_TOP, LoadStandardIcon(IDI_WARNING));
}
