/*
 * Create disables an owner window and builds the dialog from its template, and OnInitDialog sets
 * up the bar range, step, start position and caption. SetPos and CheckCancel pump pending messages
 * before they work, and Cancel only sets m_bCancel, which the next CheckCancel turns into a thrown
 * CProgressException. DestroyWindow, also called from the destructor, enables the owner again.
 */
#include "meshlib/gui/MeshProgressDlg.h"

#include "meshlib/pipeline/ProgressException.h"
#include "platform/core/strings/String.h"
#include "platform/core/threads/Wait.h"
#include "platform/ui/dialogs/DataExchange.h"

#include <cstdio>

namespace {

// The window a dialog without parent disables: the top-level window that
// holds the keyboard focus, i.e. the active window of this thread.
CWnd* FindSafeOwner(CWnd* pParent) {
    if (pParent != nullptr)
        return pParent->GetTopLevelParent();
    // With no parent and no focus window there is no owner, and nothing is disabled.
    CWnd* pFocus = CWnd::GetFocus();
    return pFocus != nullptr ? pFocus->GetTopLevelParent() : nullptr;
}

} // namespace

CProgressDlg::CProgressDlg(UINT nCaptionID)
    : m_nCaptionID(static_cast<int>(nCaptionID != 0 ? nCaptionID : IDS_MESH_PROGRESS_CAPTION)) {}

CProgressDlg::~CProgressDlg() {
    // Destroying through the override enables the owner even when the dialog is deleted while
    // still open.
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
}

BOOL CProgressDlg::Create(CWnd* pParent) {
    m_pOwner = FindSafeOwner(pParent);
    m_hOwner = m_pOwner != nullptr ? m_pOwner->GetSafeHwnd() : nullptr;
    // An owner that was already disabled is left as it is, and m_bOwnerDisabled stays FALSE so it
    // is never enabled later.
    if (m_pOwner != nullptr && m_pOwner->IsWindowEnabled()) {
        m_pOwner->EnableWindow(FALSE);
        m_bOwnerDisabled = TRUE;
    }
    if (!CDialog::Create(IDD_MESH_PROGRESS, pParent)) {
        EnableOwner();
        return FALSE;
    }
    return TRUE;
}

void CProgressDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_MESH_PROGRESS_BAR, m_progress);
}

BOOL CProgressDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_progress.SetRange32(m_nLower, m_nUpper);
    m_progress.SetStep(m_nStep);
    m_progress.SetPos(m_nLower);
    CString caption;
    caption.LoadString(static_cast<UINT>(m_nCaptionID));
    SetWindowText(caption);
    return TRUE;
}

int CProgressDlg::SetPos(int nPos) {
    PumpPendingMessages();
    const int nPrevious = m_progress.SetPos(nPos);
    UpdatePercent(nPos);
    return nPrevious;
}

int CProgressDlg::GetPos() const {
    return m_progress.GetPos();
}

void CProgressDlg::UpdatePercent(int nPos) {
    if (m_nUpper == m_nLower)
        return;
    // Example: range 0..100 and nPos 37 give 37, shown as "37%"; a full bar shows "100%". An empty
    // range returns above instead of dividing by zero.
    const int nPercent = (nPos - m_nLower) * 100 / (m_nUpper - m_nLower);
    char szText[16];
    std::snprintf(szText, sizeof szText, "%d%c", nPercent == 100 ? 100 : nPercent % 100, '%');
    // The text is only set when it changes, not on every position call.
    if (GetDlgItemText(IDC_MESH_PROGRESS_PERCENT) != szText)
        SetDlgItemText(IDC_MESH_PROGRESS_PERCENT, szText);
}

void CProgressDlg::CheckCancel() {
    PumpPendingMessages();
    const BOOL bCancel = m_bCancel;
    // The request is cleared before throwing, so one press cancels only once.
    m_bCancel = FALSE;
    if (bCancel)
        throw new CProgressException;
}

void CProgressDlg::OnCancel() {
    m_bCancel = TRUE;
}

void CProgressDlg::EnableOwner() {
    // The owner is looked up again by its handle: it may have gone meanwhile.
    if (m_bOwnerDisabled) {
        if (CWnd* pOwner = CWnd::FromHandle(m_hOwner))
            pOwner->EnableWindow(TRUE);
    }
    // Cleared in every case, so a second call does not enable the owner again.
    m_bOwnerDisabled = FALSE;
}

BOOL CProgressDlg::DestroyWindow() {
    EnableOwner();
    return CDialog::DestroyWindow();
}
