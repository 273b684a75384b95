/*
 * A modeless progress dialog whose range and step can be set before or after its window exists.
 * The values are kept in members, applied by OnInitDialog, and also sent straight to the bar when
 * the window is up. StepIt pumps pending messages first, so the dialog repaints and Cancel can be
 * clicked inside a long loop. Cancelling only sets m_bCancel and posts the owner's message.
 */
#include "drivers/qrn/setarea/PreviewProgressDlg.h"

#include "platform/core/threads/Wait.h"
#include "platform/ui/windows/Messages.h"

CProgressDlg::CProgressDlg(UINT captionId) : m_nCaptionId(captionId) {}

BOOL CProgressDlg::Create(UINT ownerMessage, CWnd* owner) {
    m_pOwner = owner;
    m_nOwnerMessage = ownerMessage;
    if (!CDialog::Create(IDD_QRN_PROGRESS, owner)) {
        return 0;
    }
    // A caption id of -1 keeps the resource's caption, as does a string that fails to load.
    if (m_nCaptionId != static_cast<UINT>(-1)) {
        CString caption;
        if (caption.LoadString(m_nCaptionId)) {
            SetWindowText(caption);
        }
    }
    ShowWindow(SW_SHOW);
    return 1;
}

CProgressCtrl* CProgressDlg::Bar() {
    return dynamic_cast<CProgressCtrl*>(GetDlgItem(IDC_PROGRESS_BAR));
}

BOOL CProgressDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (CProgressCtrl* bar = Bar()) {
        // The progress control receives the range as 16-bit values.
        bar->SetRange(static_cast<short>(m_nLower), static_cast<short>(m_nUpper));
        bar->SetStep(m_nStep);
        bar->SetPos(m_nLower);
    }
    return TRUE;
}

void CProgressDlg::SetRange(int lower, int upper) {
    m_nLower = lower;
    m_nUpper = upper;
    if (CProgressCtrl* bar = m_hWnd != nullptr ? Bar() : nullptr) {
        bar->SetRange(static_cast<short>(lower), static_cast<short>(upper));
    }
}

void CProgressDlg::SetStep(int step) {
    m_nStep = step;
    if (CProgressCtrl* bar = m_hWnd != nullptr ? Bar() : nullptr) {
        bar->SetStep(step);
    }
}

int CProgressDlg::StepIt() {
    PumpPendingMessages();
    CProgressCtrl* bar = m_hWnd != nullptr ? Bar() : nullptr;
    if (bar == nullptr) {
        return 0;
    }
    // The return value is the position before the step; the percent text follows the new position.
    const int previous = bar->StepIt();
    UpdatePercent(bar->GetPos());
    return previous;
}

CString CProgressDlg::PercentText(int pos, int lower, int upper) {
    const int span = upper - lower;
    // For example, position 30 in 0 to 120 gives 25. An empty range gives 0.
    const int p = span != 0 ? (pos - lower) * 100 / span : 0;
    CString text;
    text.Format("%d%c", p == 100 ? p : p % 100, '%');
    return text;
}

void CProgressDlg::UpdatePercent(int pos) {
    const CString text = PercentText(pos, m_nLower, m_nUpper);
    // The label is written only when its text changes.
    if (text != m_strPercent) {
        m_strPercent = text;
        SetDlgItemText(IDC_PROGRESS_PERCENT, text);
    }
}

void CProgressDlg::OnCancel() {
    // The base OnCancel is not called, so the dialog stays open; the owner's message handler
    // decides what to do.
    m_bCancel = TRUE;
    if (m_pOwner != nullptr && m_pOwner->m_hWnd != nullptr) {
        m_pOwner->PostMessage(m_nOwnerMessage, 0, 0);
    }
}
