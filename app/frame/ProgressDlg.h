// CProgressDlg: the modeless progress dialog (dialog 102) of a long
// operation while the main window's status bar is not shown: a text, the
// percentage, the bar and, for an operation that may be cancelled, Cancel.
// While it exists it disables its owner (never its own window: it is a
// top-level window the owner only owns). Enter does not close it; Cancel
// only notes the request, which the operation asks for with CheckCancel.
#pragma once

#include "platform/ui/controls/Controls.h"
#include "platform/ui/dialogs/Dialog.h"

class CProgressDlg : public CDialog {
public:
    // captionId 0: "Processing" (string 103).
    explicit CProgressDlg(UINT captionId = 0);
    ~CProgressDlg() override;

    BOOL Create(CWnd* pParent, BOOL bCancelable);
    BOOL DestroyWindow() override;

    void SetText(const char* text);
    void SetRange(int lower, int upper);
    void SetStep(int step);
    // Both pump messages, show the dialog and return the previous position.
    int SetPos(int pos);
    int StepIt();
    // Pumps messages; whether Cancel was pressed since the last call.
    BOOL CheckCancel();

    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override { m_bCancel = TRUE; }

    CProgressCtrl* GetProgressCtrl() const;

protected:
    // The percentage of pos in the range, written to its static only when it changed.
    virtual void UpdatePercent(int pos);

private:
    void EnableOwner();

    UINT m_nCaptionID;
    int m_nLower = 0;
    int m_nUpper = 100;
    int m_nStep = 10;
    BOOL m_bCancel = FALSE;
    BOOL m_bOwnerDisabled = FALSE;
    CWnd* m_pOwner = nullptr;
    HWND m_hOwner = nullptr;
};
