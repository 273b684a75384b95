// CProgStatusBar: the main frame's status bar. Besides its panes it can lock
// the message text (while locked, texts sent to it are ignored: the
// "Working..." of a busy view stays) and it shows the progress of a long
// operation in pane 0: the operation's text, a 250-pixel bar after it and,
// for an operation that may be cancelled, a Cancel button. The bar shows
// at the first drawn position only, so an operation that ends at once never
// shows it. When the operation ends, pane 0 shows the frame's idle text
// ("Ready") again, or, while the text is locked, the text it had before.
#pragma once

#include "platform/core/strings/String.h"
#include "platform/ui/controls/Controls.h"
#include "platform/ui/frames/StatusBar.h"

#include <memory>

class CProgStatusBar : public CStatusBar {
public:
    CProgStatusBar();
    ~CProgStatusBar() override;

    // While set, WM_SETTEXT to the bar is ignored.
    void LockText(BOOL bLock) { m_bLockText = bLock; }
    BOOL IsTextLocked() const { return m_bLockText; }

    BOOL BeginProgress(const char* text, int lower, int upper, int step, BOOL bCancelable);
    // Both return the previous position; both pump messages while cancelable.
    int SetPos(int pos);
    int StepIt();
    void EndProgress();
    // Whether Cancel was pressed since the last call (pumps messages first
    // while cancelable).
    BOOL CheckCancel();

    CProgressCtrl* GetProgressCtrl() const { return m_pProgress.get(); }
    CButton* GetCancelButton() const { return m_pCancel.get(); }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void OnCancel();
    void PumpIfCancelable() const;
    void ShowRunning();

    std::unique_ptr<CProgressCtrl> m_pProgress;
    std::unique_ptr<CButton> m_pCancel;
    BOOL m_bCancel = FALSE;
    BOOL m_bCancelable = FALSE;
    CString m_strText;
    CString m_strLockedText; // pane 0 before the operation, while locked
    int m_nUpper = 0;
    BOOL m_bLockText = FALSE;
};
