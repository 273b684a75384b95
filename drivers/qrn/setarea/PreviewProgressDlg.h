// CProgressDlg: the driver library's own modeless progress dialog (template
// 27001: bar 1003, percentage 1004, Cancel 2) of the scan-area dialogs'
// preview. StepIt first dispatches the waiting messages, so the dialog
// stays alive while its owner works on the GUI thread; Cancel does not
// close the dialog but posts the owner's message to the owner, which
// decides what to stop.
#pragma once

#include "platform/ui/controls/Controls.h"
#include "platform/ui/dialogs/Dialog.h"

constexpr UINT IDD_QRN_PROGRESS = 27001;
constexpr int IDC_PROGRESS_BAR = 1003;
constexpr int IDC_PROGRESS_PERCENT = 1004;

class CProgressDlg : public CDialog {
public:
    // captionId: the caption's string, or -1 to keep the template's.
    explicit CProgressDlg(UINT captionId = static_cast<UINT>(-1));

    // Creates the dialog with the owner, to whom Cancel posts ownerMessage
    // (both parameters 0). 0 when the dialog cannot be created.
    BOOL Create(UINT ownerMessage, CWnd* owner);
    // Bounds of the bar, as the progress control's 16-bit range.
    void SetRange(int lower, int upper);
    void SetStep(int step);
    // Dispatches every waiting message, then steps the bar and shows the
    // percentage of the new position. Returns the previous position.
    int StepIt();

    BOOL IsCancelled() const { return m_bCancel; }
    // The percentage text of a position: "%d%%" of (pos - lower) x 100 /
    // (upper - lower), shown modulo 100 except that 100 stays 100.
    static CString PercentText(int pos, int lower, int upper);

protected:
    BOOL OnInitDialog() override;
    // Sets the cancelled flag and tells the owner; the dialog stays.
    void OnCancel() override;
    // Enter does not close the dialog.
    void OnOK() override {}

private:
    void UpdatePercent(int pos);
    CProgressCtrl* Bar();

    UINT m_nCaptionId;
    int m_nLower = 0;
    int m_nUpper = 100;
    int m_nStep = 10;
    BOOL m_bCancel = FALSE;
    CWnd* m_pOwner = nullptr;
    UINT m_nOwnerMessage = 0;
    CString m_strPercent;
};
