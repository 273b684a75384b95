/*
 * Shows a progress bar and an optional Cancel button in pane 0 during long operations. While
 * locked, it holds its text against the frame's own messages. BeginProgress builds the controls
 * without showing the bar and places them after the width of the operation's text. SetPos and
 * StepIt show them, and CheckCancel polls the flag that the Cancel click sets. EndProgress puts
 * the pane text back and destroys both controls. Between BeginMenuPrompts and EndMenuPrompts the
 * frame's menu prompts get through the lock. Text sent for the pane meanwhile is held and restored
 * when the menu closes.
 */
#include "app/frame/ProgStatusBar.h"

#include "platform/core/MessageBox.h"
#include "platform/core/resources/FrameworkStrings.h"
#include "platform/core/threads/Wait.h"
#include "platform/ui/frames/FrameWnd.h"
#include "platform/ui/gdi/Dc.h"
#include "platform/ui/gdi/WindowDc.h"
#include "stringids/SkavoStringIds.h"

#include <algorithm>

namespace {

// The bar's fixed width, the Cancel button's minimum width and the gap between text, bar and
// button, all in pixels.
constexpr int kBarWidth = 250;
constexpr int kButtonWidth = 60;
constexpr int kGap = 8;

} // namespace

CProgStatusBar::CProgStatusBar() {
    MapControl(BN_CLICKED, IDCANCEL, &CProgStatusBar::OnCancel);
}

CProgStatusBar::~CProgStatusBar() = default;

LRESULT CProgStatusBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // While the text is locked, WM_SETTEXT is dropped, unless menu prompts are running.
    if (message == WM_SETTEXT && m_bLockText && !m_bMenuPrompts) {
        return 0;
    }
    return CStatusBar::WindowProc(message, wParam, lParam);
}

void CProgStatusBar::SetLockedText(const char* text) {
    // During a menu the text only replaces the held text; EndMenuPrompts or ShowTextOutsideMenu
    // shows it later.
    if (m_bMenuPrompts) {
        m_strMenuHeldText = text;
    } else {
        SetPaneText(0, text);
    }
}

void CProgStatusBar::BeginMenuPrompts() {
    // A repeated call keeps the text saved by the first one.
    if (!m_bMenuPrompts) {
        m_bMenuPrompts = TRUE;
        m_strMenuHeldText = GetPaneText(0);
    }
}

void CProgStatusBar::EndMenuPrompts() {
    if (!m_bMenuPrompts) {
        return;
    }
    m_bMenuPrompts = FALSE;
    // When unlocked, the pane keeps whatever the frame last set.
    if (m_bLockText) {
        SetPaneText(0, m_strMenuHeldText);
    }
}

void CProgStatusBar::ShowTextOutsideMenu() {
    if (m_bMenuPrompts && m_bLockText) {
        SetPaneText(0, m_strMenuHeldText);
    }
}

void CProgStatusBar::OnCancel() {
    // Only records the click; CheckCancel reads the flag and clears it.
    m_bCancel = TRUE;
}

BOOL CProgStatusBar::BeginProgress(const char* text, int lower, int upper, int step,
                                   BOOL bCancelable) {
    m_bCancelable = bCancelable;
    m_bCancel = FALSE;
    m_strText = text != nullptr ? text : "";
    // EndProgress writes this text back when the lock is still on.
    m_strLockedText = m_bLockText ? GetPaneText(0) : CString();
    int textWidth = 0;
    {
        CClientDC dc(this);
        CFont* old = dc.SelectObject(GetFont());
        textWidth = dc.GetTextExtent(static_cast<LPCTSTR>(m_strText)).cx;
        dc.SelectObject(old);
    }
    m_pProgress = std::make_unique<CProgressCtrl>();
    // Without WS_VISIBLE the bar stays hidden until the first progress. Its rectangle is replaced
    // by the MoveWindow below.
    m_pProgress->Create(WS_CHILD | PBS_SMOOTH, CRect(300, 0, 550, 20), this, IDC_STATIC);
    CString cancel;
    cancel.LoadString(IDS_CANCEL);
    m_pCancel = std::make_unique<CButton>();
    m_pCancel->Create(cancel, WS_CHILD | BS_PUSHBUTTON, CRect(550, 0, 610, 20), this, IDCANCEL);
    // As wide as its caption needs in the language, never narrower than 60.
    SIZE ideal{kButtonWidth, 0};
    m_pCancel->GetIdealSize(&ideal);
    // An ideal width of 48 gives 60; an ideal width of 75 gives 75.
    const int buttonWidth = std::max(kButtonWidth, static_cast<int>(ideal.cx));

    CRect pane;
    GetItemRect(0, &pane);
    // A 120-pixel text puts the bar at 128 to 378 and the button at 386.
    const int barLeft = textWidth + kGap;
    // The bar sits 2 pixels inside the pane at the top and at the bottom.
    m_pProgress->MoveWindow(barLeft, pane.top + 2, kBarWidth, pane.Height() - 4);
    m_nUpper = upper;
    m_pProgress->SetRange32(lower, upper);
    m_pProgress->SetStep(step);
    m_pCancel->MoveWindow(barLeft + kBarWidth + kGap, pane.top, buttonWidth, pane.Height());
    if (bCancelable) {
        m_pCancel->ShowWindow(SW_SHOW);
    }
    return TRUE;
}

void CProgStatusBar::PumpIfCancelable() const {
    if (m_bCancelable) {
        // Pumping lets a Cancel click reach OnCancel during the operation; without Cancel, no
        // messages are pumped.
        PumpPendingMessages();
    }
}

void CProgStatusBar::ShowRunning() {
    SetPaneText(0, m_strText);
    m_pProgress->ShowWindow(SW_SHOW);
    if (m_bCancelable) {
        m_pCancel->ShowWindow(SW_SHOW);
    }
}

int CProgStatusBar::SetPos(int pos) {
    PumpIfCancelable();
    if (m_pProgress == nullptr) {
        return 0;
    }
    // m_nUpper from BeginProgress marks the end. A jump straight to the end leaves a hidden bar
    // hidden.
    if (pos == m_nUpper && !m_pProgress->IsWindowVisible()) {
        // A finished operation that never showed its bar does not show it now.
        return m_pProgress->SetPos(pos);
    }
    ShowRunning();
    return m_pProgress->SetPos(pos);
}

int CProgStatusBar::StepIt() {
    PumpIfCancelable();
    if (m_pProgress == nullptr) {
        return 0;
    }
    ShowRunning();
    return m_pProgress->StepIt();
}

BOOL CProgStatusBar::CheckCancel() {
    PumpIfCancelable();
    const BOOL cancel = m_bCancel;
    // Clearing the flag reports each click once.
    m_bCancel = FALSE;
    return cancel;
}

void CProgStatusBar::EndProgress() {
    // Back to what the pane shows between operations: the text a busy
    // state locked in, else the idle text.
    CFrameWnd* frame = GetDockingFrame();
    // When locked, or when there is no frame, the text saved at BeginProgress comes back; it is
    // empty if the pane was not locked then.
    if (m_bLockText || frame == nullptr) {
        SetPaneText(0, m_strLockedText);
    } else {
        frame->SetMessageText(AFX_IDS_IDLEMESSAGE);
    }
    if (frame != nullptr) {
        // The panes are updated at once, not at the next idle update.
        OnUpdateCmdUI(frame, TRUE);
    }
    UpdateWindow();
    if (m_pProgress != nullptr) {
        // The controls are destroyed and released, so each BeginProgress builds new ones.
        m_pProgress->DestroyWindow();
        m_pProgress.reset();
    }
    if (m_pCancel != nullptr) {
        m_pCancel->DestroyWindow();
        m_pCancel.reset();
    }
}
