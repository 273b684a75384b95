// CScanProgDlg: the modeless progress dialog of a running scan (dialog 110):
// a text, the percentage, the bar, the estimated remaining time and Stop.
// Stop posts the stop message to the owner (the main view), which destroys
// the dialog; the dialog never disables its owner. CScanProgViewDlg (dialog
// 327) adds View, which posts the view message to the owner.
#pragma once

#include "platform/core/strings/String.h"
#include "platform/ui/dialogs/Dialog.h"

#include <ctime>

class CProgressCtrl;

// Remaining-time text of the position p of lower..upper after elapsed
// seconds: "<n> sec" below a minute, "<n> min." rounded up, "-- min." from
// 360000 seconds on; sec and min are the texts of strings 181 and 179.
CString ScanRemainingTimeText(time_t elapsed, int p, int lower, int upper, const CString& sec,
                              const CString& min);

class CScanProgDlg : public CDialog {
public:
    // captionId 0: "Processing" (string 103).
    explicit CScanProgDlg(UINT captionId = 0);
    ~CScanProgDlg() override;

    // Creates the modeless dialog owned by pOwner; FALSE when it could not be made.
    BOOL Create(UINT nStopMsg, BOOL bShowTime, CWnd* pOwner);
    BOOL DestroyWindow() override;

    void SetText(const char* text);
    void SetRange(int lower, int upper);
    void SetStep(int step);
    // Steps the bar and shows the new position; returns the previous one.
    int StepIt();

    BOOL OnInitDialog() override;
    void OnOK() override {}
    // Stop: noted, and the stop message posted to the owner.
    void OnCancel() override;

    BOOL IsStopped() const { return m_bStopped; }
    CProgressCtrl* GetProgressCtrl() const;

    // Number of time-estimate updates since a scan progress dialog opened.
    static int s_nTimeUpdates;

    time_t m_tStart = -1;
    time_t m_tNow = 0;
    BOOL m_bShowTime = FALSE;
    UINT m_nStopMsg = 0;
    UINT m_nCaptionID;
    int m_nLower = 0;
    int m_nUpper = 100;
    int m_nStep = 10;
    BOOL m_bStopped = FALSE;
    BOOL m_bOwnerDisabled = FALSE;

protected:
    virtual UINT GetDialogId() const;
    // The percentage and the remaining time for position p.
    void UpdateDisplay(int p);
    void SetItemTextIfChanged(int id, const CString& text);
    CWnd* GetOwnerWnd() const { return m_pOwner; }

private:
    CWnd* m_pOwner = nullptr;
};

class CScanProgViewDlg : public CScanProgDlg {
public:
    using CScanProgDlg::CScanProgDlg;

    UINT m_nViewMsg = 0;

protected:
    UINT GetDialogId() const override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};
