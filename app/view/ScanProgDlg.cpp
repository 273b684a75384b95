/*
 * Runs a modeless progress dialog for a scan. Create stores the stop message, the time flag and
 * the owner before the window exists, because OnInitDialog reads them while Create runs. Range and
 * step values set before that point are applied in OnInitDialog too. Each StepIt moves the bar and
 * refreshes the percent and, when shown, a remaining-time estimate measured from OnInitDialog.
 * Cancel only posts the stop message to the owner, and the view variant's button posts its own
 * message in the same way.
 */
#include "app/view/ScanProgDlg.h"

#include "model/Progress.h"
#include "platform/ui/controls/Controls.h"
#include "stringids/SkavoStringIds.h"

namespace {

constexpr UINT IDD_SCAN_PROGRESS = 110;
constexpr UINT IDD_SCAN_PROGRESS_VIEW = 327;
constexpr int IDC_PROGRESS_BAR = 1003;
constexpr int IDC_PROGRESS_PERCENT = 1004;
constexpr int IDC_PROGRESS_TEXT = 1005;
constexpr int IDC_TIME_LABEL = 1076;
constexpr int IDC_TIME = 1077;
constexpr int IDC_VIEW = 1118;
// Estimates of 360000 seconds or more show dashes instead of minutes.
constexpr time_t kNoEstimateSeconds = 360000;

} // namespace

// Shared by every instance and reset by each OnInitDialog.
int CScanProgDlg::s_nTimeUpdates = 0;

// The remaining time is extrapolated from the elapsed time and the progress p made since lower.
// Example: 30 s elapsed and p 25 of 0..100 give 30 * 100 / 25 - 30 = 90 s, shown rounded up as 2
// minutes. 64-bit arithmetic keeps large ranges from overflowing.
CString ScanRemainingTimeText(time_t elapsed, int p, int lower, int upper, const CString& sec,
                              const CString& min) {
    CString text;
    if (p == 0) {
        text.Format("-- %s", static_cast<LPCTSTR>(min));
        return text;
    }
    const int64_t remaining =
        static_cast<int64_t>(elapsed) * (static_cast<int64_t>(upper) - lower) / p - elapsed;
    if (remaining < 60) {
        text.Format("%01lld %s", static_cast<long long>(remaining), static_cast<LPCTSTR>(sec));
    } else if (remaining >= kNoEstimateSeconds) {
        text.Format("-- %s", static_cast<LPCTSTR>(min));
    } else {
        text.Format("%01lld %s", static_cast<long long>((remaining + 59) / 60),
                    static_cast<LPCTSTR>(min));
    }
    return text;
}

CScanProgDlg::CScanProgDlg(UINT captionId)
    : m_nCaptionID(captionId != 0 ? captionId : IDS_PROCESSING) {}

CScanProgDlg::~CScanProgDlg() {
    if (m_hWnd != nullptr) {
        DestroyWindow();
    }
}

UINT CScanProgDlg::GetDialogId() const {
    return IDD_SCAN_PROGRESS;
}

BOOL CScanProgDlg::Create(UINT nStopMsg, BOOL bShowTime, CWnd* pOwner) {
    m_nStopMsg = nStopMsg;
    m_bShowTime = bShowTime;
    m_pOwner = pOwner;
    if (!CDialog::Create(GetDialogId(), pOwner)) {
        if (m_bOwnerDisabled && pOwner != nullptr) {
            pOwner->EnableWindow(TRUE);
            m_bOwnerDisabled = FALSE;
        }
        return FALSE;
    }
    ShowWindow(SW_SHOW);
    return TRUE;
}

// Re-enables a disabled owner once, before the window is destroyed; the destructor also goes
// through here.
BOOL CScanProgDlg::DestroyWindow() {
    if (m_bOwnerDisabled && m_pOwner != nullptr) {
        m_pOwner->EnableWindow(TRUE);
        m_bOwnerDisabled = FALSE;
    }
    return CDialog::DestroyWindow();
}

CProgressCtrl* CScanProgDlg::GetProgressCtrl() const {
    return dynamic_cast<CProgressCtrl*>(GetDlgItem(IDC_PROGRESS_BAR));
}

BOOL CScanProgDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (CProgressCtrl* bar = GetProgressCtrl()) {
        bar->SetRange32(m_nLower, m_nUpper);
        bar->SetStep(m_nStep);
        bar->SetPos(m_nLower);
    }
    SetWindowText(LoadStringResource(m_nCaptionID));
    for (int id : {IDC_TIME_LABEL, IDC_TIME}) {
        if (CWnd* item = GetDlgItem(id)) {
            item->ShowWindow(m_bShowTime ? SW_SHOW : SW_HIDE);
        }
    }
    if (m_bShowTime) {
        SetDlgItemText(IDC_TIME, "--");
    }
    m_tStart = time(nullptr);
    s_nTimeUpdates = 0;
    return TRUE;
}

// Esc and Cancel do not close the dialog: they set the stopped flag and leave the owner to act on
// the posted message. With no owner, only the flag is set.
void CScanProgDlg::OnCancel() {
    m_bStopped = TRUE;
    if (m_pOwner != nullptr) {
        m_pOwner->PostMessage(m_nStopMsg, 0, 0);
    }
}

void CScanProgDlg::SetText(const char* text) {
    SetDlgItemText(IDC_PROGRESS_TEXT, text);
}

void CScanProgDlg::SetRange(int lower, int upper) {
    m_nLower = lower;
    m_nUpper = upper;
    // The whole int range: a scan may have more than 65535 lines.
    if (CProgressCtrl* bar = GetProgressCtrl()) {
        bar->SetRange32(lower, upper);
    }
}

void CScanProgDlg::SetStep(int step) {
    m_nStep = step;
    if (CProgressCtrl* bar = GetProgressCtrl()) {
        bar->SetStep(step);
    }
}

// Without a bar, m_nLower stands in for the previous position; the display shows the position
// after the step.
int CScanProgDlg::StepIt() {
    CProgressCtrl* bar = GetProgressCtrl();
    const int previous = bar != nullptr ? bar->StepIt() : m_nLower;
    UpdateDisplay(previous + m_nStep);
    return previous;
}

void CScanProgDlg::SetItemTextIfChanged(int id, const CString& text) {
    if (GetDlgItemText(id) != static_cast<LPCTSTR>(text)) {
        SetDlgItemText(id, text);
    }
}

void CScanProgDlg::UpdateDisplay(int p) {
    const int percent = ProgressPercent(p, m_nLower, m_nUpper);
    CString text;
    text.Format("%d%c", percent, '%');
    SetItemTextIfChanged(IDC_PROGRESS_PERCENT, text);
    if (!m_bShowTime) {
        return;
    }
    // At 100 percent the time reads 0 seconds, with no estimate computed.
    if (percent == 100) {
        text.Format("0 %s", static_cast<LPCTSTR>(LoadStringResource(IDS_UNIT_SEC)));
        SetItemTextIfChanged(IDC_TIME, text);
        return;
    }
    // The first update after OnInitDialog leaves the time showing dashes.
    if (s_nTimeUpdates++ == 0) {
        return;
    }
    m_tNow = time(nullptr);
    const time_t elapsed = m_tNow - m_tStart;
    // Within the first second the elapsed time is 0 and the estimate would read 0 seconds, so the
    // time is left unchanged.
    if (elapsed == 0) {
        return;
    }
    SetItemTextIfChanged(IDC_TIME, ScanRemainingTimeText(elapsed, p - m_nLower, m_nLower, m_nUpper,
                                                         LoadStringResource(IDS_UNIT_SEC),
                                                         LoadStringResource(IDS_UNIT_MIN)));
}

UINT CScanProgViewDlg::GetDialogId() const {
    return IDD_SCAN_PROGRESS_VIEW;
}

// The View button leaves the dialog open; other commands, Cancel included, go through the base
// class.
BOOL CScanProgViewDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == IDC_VIEW && HIWORD(wParam) == BN_CLICKED) {
        if (CWnd* pOwner = GetOwnerWnd()) {
            pOwner->PostMessage(m_nViewMsg, 0, 0);
        }
        return TRUE;
    }
    return CScanProgDlg::OnCommand(wParam, lParam);
}
