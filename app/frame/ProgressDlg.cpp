/*
 * Runs the modeless progress dialog. Create records the owner, disables it if it was enabled, and
 * then creates the dialog. DestroyWindow and the destructor both pass through EnableOwner, so the
 * owner is enabled again however the dialog ends. Range and step are kept in members as well as in
 * the control, so the values set before the control exists are still applied. SetPos and StepIt
 * pump pending messages first, so a Cancel click reaches OnCancel, and CheckCancel reads and
 * clears that flag.
 */
#include "app/frame/ProgressDlg.h"

#include "model/Progress.h"
#include "platform/core/threads/Wait.h"
#include "stringids/SkavoStringIds.h"

namespace {

constexpr UINT IDD_PROGRESS = 102;
constexpr int IDC_PROGRESS_BAR = 1003;
constexpr int IDC_PROGRESS_PERCENT = 1004;
constexpr int IDC_PROGRESS_TEXT = 1005;

} // namespace

CProgressDlg::CProgressDlg(UINT captionId)
    : m_nCaptionID(captionId != 0 ? captionId : IDS_PROCESSING) {}

CProgressDlg::~CProgressDlg() {
    if (m_hWnd != nullptr) {
        DestroyWindow();
    }
}

BOOL CProgressDlg::Create(CWnd* pParent, BOOL bCancelable) {
    m_pOwner = pParent;
    // The handle lets EnableOwner check with IsWindow that the owner still exists before it
    // touches the pointer.
    m_hOwner = pParent != nullptr ? pParent->m_hWnd : nullptr;
    // Only an owner that was enabled is disabled and remembered. An owner that was already
    // disabled stays disabled after the dialog ends.
    if (pParent != nullptr && pParent->IsWindowEnabled()) {
        pParent->EnableWindow(FALSE);
        m_bOwnerDisabled = TRUE;
    }
    // On failure the owner is enabled again, so a failed Create does not leave the owner unusable.
    if (!CDialog::Create(IDD_PROGRESS, pParent)) {
        EnableOwner();
        return FALSE;
    }
    if (CWnd* cancel = GetDlgItem(IDCANCEL)) {
        cancel->ShowWindow(bCancelable ? SW_SHOW : SW_HIDE);
    }
    return TRUE;
}

void CProgressDlg::EnableOwner() {
    if (m_bOwnerDisabled && IsWindow(m_hOwner)) {
        m_pOwner->EnableWindow(TRUE);
    }
    // The flag is cleared so that a second call, such as the destructor after DestroyWindow,
    // enables nothing.
    m_bOwnerDisabled = FALSE;
}

BOOL CProgressDlg::DestroyWindow() {
    EnableOwner();
    return CDialog::DestroyWindow();
}

CProgressCtrl* CProgressDlg::GetProgressCtrl() const {
    return dynamic_cast<CProgressCtrl*>(GetDlgItem(IDC_PROGRESS_BAR));
}

BOOL CProgressDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (CProgressCtrl* bar = GetProgressCtrl()) {
        // Applies the stored values, which are 0 to 100 by 10 until SetRange and SetStep change
        // them, and starts the bar at the lower bound.
        bar->SetRange32(m_nLower, m_nUpper);
        bar->SetStep(m_nStep);
        bar->SetPos(m_nLower);
    }
    CString caption;
    caption.LoadString(m_nCaptionID);
    SetWindowText(caption);
    return TRUE;
}

void CProgressDlg::SetText(const char* text) {
    SetDlgItemText(IDC_PROGRESS_TEXT, text);
}

void CProgressDlg::SetRange(int lower, int upper) {
    m_nLower = lower;
    m_nUpper = upper;
    if (CProgressCtrl* bar = GetProgressCtrl()) {
        bar->SetRange32(lower, upper);
    }
}

void CProgressDlg::SetStep(int step) {
    m_nStep = step;
    if (CProgressCtrl* bar = GetProgressCtrl()) {
        bar->SetStep(step);
    }
}

int CProgressDlg::SetPos(int pos) {
    PumpPendingMessages();
    ShowWindow(SW_SHOW);
    CProgressCtrl* bar = GetProgressCtrl();
    const int previous = bar != nullptr ? bar->SetPos(pos) : 0;
    UpdatePercent(pos);
    return previous;
}

int CProgressDlg::StepIt() {
    PumpPendingMessages();
    ShowWindow(SW_SHOW);
    CProgressCtrl* bar = GetProgressCtrl();
    const int previous = bar != nullptr ? bar->StepIt() : 0;
    // StepIt returns the old position, so the percentage is worked from the old position plus the
    // step. With a range of 0 to 100, a step of 10 and the bar at 30, the dialog shows 40%.
    UpdatePercent(previous + m_nStep);
    return previous;
}

BOOL CProgressDlg::CheckCancel() {
    PumpPendingMessages();
    const BOOL cancel = m_bCancel;
    // The flag is cleared here, so each press of Cancel is reported by exactly one call.
    m_bCancel = FALSE;
    return cancel;
}

void CProgressDlg::UpdatePercent(int pos) {
    CString text;
    text.Format("%d%%", ProgressPercent(pos, m_nLower, m_nUpper));
    if (GetDlgItemText(IDC_PROGRESS_PERCENT) != static_cast<LPCTSTR>(text)) {
        SetDlgItemText(IDC_PROGRESS_PERCENT, text);
    }
}
