// CProgStatusBar: the main frame's status bar. Besides its panes it can lock
// the message text (while locked, texts sent to it are ignored: the
// "Working..." of a busy view stays) and it shows the progress of a long
// operation in pane 0: the operation's text, a 250-pixel bar after it and,
// for an operation that may be cancelled, a Cancel button. The bar shows
// at the first drawn position only, so an operation that ends at once never
// shows it. When the operation ends, pane 0 shows the frame's idle text
// ("Ready") again, or, while the text is locked, the text it had before.
// The lock gives way to the prompts of a menu while the user is in it.
#pragma once

#include "platform/core/strings/String.h"
#include "platform/ui/controls/Controls.h"
#include "platform/ui/frames/StatusBar.h"

#include <memory>

class CProgStatusBar : public CStatusBar {
public:
    CProgStatusBar();
    ~CProgStatusBar() override;

    // While set, WM_SETTEXT to the bar is ignored (but for a menu's prompts,
    // below).
    void LockText(BOOL bLock) { m_bLockText = bLock; }
    BOOL IsTextLocked() const { return m_bLockText; }
    // Pane 0's text for the lock (set while locked, or to lock next): shown
    // at once, or while the user is in a menu, when the menu closes.
    void SetLockedText(const char* text);
    // While the user is in a menu (from the first item the frame is told of
    // to the menu's close), pane 0 shows the texts sent to the bar also when
    // it is locked: the prompts of the menu's items. When the menu closes, a
    // locked bar shows its locked text again.
    void BeginMenuPrompts();
    void EndMenuPrompts();
    // While the user is in a menu but on no item with a prompt: a locked bar
    // shows its locked text (a picking mode's prompt), as outside the menu.
    void ShowTextOutsideMenu();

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
    CString m_strLockedText;   // pane 0 before the operation, while locked
    CString m_strMenuHeldText; // the locked text while a menu's prompts show
    int m_nUpper = 0;
    BOOL m_bLockText = FALSE;
    BOOL m_bMenuPrompts = FALSE; // the user is in a menu
};
