/*
 * Chooses where a long operation's progress is drawn and adapts each place to one IProgressDisplay
 * interface. CreateDisplay looks up the application's main window and returns a new object on
 * every call. While that window is a CMainFrame with a visible status bar, the object forwards
 * each call to the frame's CProgStatusBar. Otherwise it creates a CProgressDlg owned by the
 * frame's active view. The status-bar display looks the bar up again on every call, so calls made
 * after the frame is gone do nothing. Begin and CheckCancel then return FALSE.
 */
#include "app/frame/ProgressDisplays.h"

#include "app/frame/MainFrame.h"
#include "app/frame/ProgStatusBar.h"
#include "app/frame/ProgressDlg.h"
#include "platform/ui/frames/View.h"
#include "platform/ui/windows/WinApp.h"

#include <memory>

namespace {

// Returns null when there is no application, or when its main window is missing or is not a
// CMainFrame, because the dynamic_cast fails.
CMainFrame* MainFrame() {
    CWinApp* app = AfxGetApp();
    return app != nullptr ? dynamic_cast<CMainFrame*>(app->m_pMainWnd) : nullptr;
}

class CStatusBarProgressDisplay : public IProgressDisplay {
public:
    // The handle is kept beside the pointer so that Bar can ask IsWindow whether the frame still
    // exists before it uses the pointer.
    explicit CStatusBarProgressDisplay(CMainFrame* frame)
        : m_hFrame(frame->m_hWnd), m_pFrame(frame) {}

    BOOL Begin(const char* text, int lower, int upper, int step, BOOL cancelable) override {
        CProgStatusBar* bar = Bar();
        return bar != nullptr && bar->BeginProgress(text, lower, upper, step, cancelable);
    }
    void SetPos(int pos) override {
        if (CProgStatusBar* bar = Bar()) {
            bar->SetPos(pos);
        }
    }
    BOOL CheckCancel() override {
        CProgStatusBar* bar = Bar();
        return bar != nullptr && bar->CheckCancel();
    }
    void End() override {
        if (CProgStatusBar* bar = Bar()) {
            bar->EndProgress();
        }
    }

private:
    // The bar while the frame still exists.
    CProgStatusBar* Bar() const {
        if (!IsWindow(m_hFrame)) {
            return nullptr;
        }
        CProgStatusBar* bar = m_pFrame->GetStatusBar();
        // A bar object whose window has not been created yet counts as no bar, so Begin returns
        // FALSE.
        return bar != nullptr && bar->m_hWnd != nullptr ? bar : nullptr;
    }

    HWND m_hFrame;
    CMainFrame* m_pFrame;
};

class CDialogProgressDisplay : public IProgressDisplay {
public:
    explicit CDialogProgressDisplay(CWnd* parent) : m_pParent(parent) {}

    // Create may fail, for example when the dialog resource cannot be made. Begin then reports
    // FALSE and the caller gets no progress. Text, range and step are set only after the dialog's
    // controls exist.
    BOOL Begin(const char* text, int lower, int upper, int step, BOOL cancelable) override {
        if (!m_dialog.Create(m_pParent, cancelable)) {
            return FALSE;
        }
        m_dialog.SetText(text);
        m_dialog.SetRange(lower, upper);
        m_dialog.SetStep(step);
        return TRUE;
    }
    void SetPos(int pos) override { m_dialog.SetPos(pos); }
    BOOL CheckCancel() override { return m_dialog.CheckCancel(); }
    // End after a failed Begin, or with no Begin at all, finds no window and does nothing.
    void End() override {
        if (m_dialog.m_hWnd != nullptr) {
            m_dialog.DestroyWindow();
        }
    }

private:
    CWnd* m_pParent;
    CProgressDlg m_dialog;
};

} // namespace

IProgressDisplay* CMainFrameProgressDisplayFactory::CreateDisplay() {
    CMainFrame* frame = MainFrame();
    // Without a frame, or with its status bar hidden, the dialog is used. It has a null parent
    // when there is no frame at all.
    if (frame != nullptr && frame->IsStatusBarVisible()) {
        return new CStatusBarProgressDisplay(frame);
    }
    return new CDialogProgressDisplay(frame != nullptr ? frame->GetActiveView() : nullptr);
}
