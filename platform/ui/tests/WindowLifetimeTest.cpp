// Window destruction as the framework's code relies on it: OnDestroy and
// PostNcDestroy run inside DestroyWindow (so an object may delete itself
// from any of its handlers), while the widget goes only once no handler can
// be using it. Run under AddressSanitizer, each case fails on a freed window,
// bridge or widget.
#include "UiTestSupport.h"

#include "platform/core/threads/Wait.h"
#include "platform/ui/controls/Controls.h"
#include "platform/ui/dialogs/Dialog.h"
#include "platform/ui/gdi/WindowDc.h"
#include "platform/ui/qt/ProcessState.h"
#include "platform/ui/qt/WindowAccess.h"
#include "platform/ui/windows/Wnd.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// A window that notes its destruction steps and, if asked, deletes itself.
class LoggingWnd : public CWnd {
public:
    LoggingWnd(Log& log, std::string name, bool selfDeleting)
        : m_log(log), m_name(std::move(name)), m_selfDeleting(selfDeleting) {}
    ~LoggingWnd() override { m_log.push_back(m_name + " deleted"); }

protected:
    void OnDestroy() override { m_log.push_back(m_name + " WM_DESTROY"); }
    void PostNcDestroy() override {
        m_log.push_back(m_name + " PostNcDestroy");
        if (m_selfDeleting) {
            delete this;
        }
    }

private:
    Log& m_log;
    std::string m_name;
    bool m_selfDeleting;
};

// Runs the deferred deletions as the event loop does once handlers are done.
void ReturnToEventLoop() {
    PumpPendingMessages();
}

class WindowLifetimeTest : public UiTest {};

TEST_F(WindowLifetimeTest, CloseBoxDestroysAPlainWindowAndItsWidgetGoesAfterwards) {
    Log log;
    LoggingWnd wnd(log, "window", false);
    ASSERT_TRUE(wnd.Create("w", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 100, 100), nullptr));
    const HWND hWnd = wnd.m_hWnd;
    QPointer<QWidget> widget = ui::WidgetOf(&wnd);
    widget->close(); // the close box: WM_CLOSE, whose default destroys the window
    EXPECT_EQ(wnd.m_hWnd, nullptr);
    EXPECT_FALSE(IsWindow(hWnd));
    EXPECT_EQ(log, (Log{"window WM_DESTROY", "window PostNcDestroy"}));
    ASSERT_FALSE(widget.isNull()); // still there: the close event may be on its way out
    EXPECT_FALSE(widget->isVisible());
    ReturnToEventLoop();
    EXPECT_TRUE(widget.isNull());
}

TEST_F(WindowLifetimeTest, SelfDeletingFrameGoesChildrenFirstFromItsCloseBox) {
    Log log;
    auto* frame = new LoggingWnd(log, "frame", true);
    ASSERT_TRUE(
        frame->Create("f", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 200, 100), nullptr));
    auto* view = new LoggingWnd(log, "view", true);
    ASSERT_TRUE(view->Create(nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), frame, 1));
    ui::WidgetOf(frame)->close();
    // WM_DESTROY parent first, then the children's; PostNcDestroy children first.
    EXPECT_EQ(log, (Log{"frame WM_DESTROY", "view WM_DESTROY", "view PostNcDestroy", "view deleted",
                        "frame PostNcDestroy", "frame deleted"}));
    ReturnToEventLoop();
}

TEST_F(WindowLifetimeTest, OwnedWindowsGoBeforeTheirOwner) {
    Log log;
    auto* frame = new LoggingWnd(log, "frame", true);
    ASSERT_TRUE(frame->Create("f", WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 100), nullptr));
    auto* tool = new LoggingWnd(log, "tool", true);
    ASSERT_TRUE(tool->Create("t", WS_POPUP | WS_VISIBLE, CRect(0, 0, 50, 50), frame));
    EXPECT_EQ(tool->GetParent(), frame); // a top-level window's parent is its owner
    EXPECT_EQ(tool->GetOwner(), frame);
    // Owned, not a child: disabling the owner leaves it usable.
    frame->EnableWindow(FALSE);
    EXPECT_TRUE(tool->IsWindowEnabled());
    frame->DestroyWindow();
    EXPECT_EQ(log, (Log{"tool WM_DESTROY", "tool PostNcDestroy", "tool deleted", "frame WM_DESTROY",
                        "frame PostNcDestroy", "frame deleted"}));
    ReturnToEventLoop();
}

constexpr int IDC_CLOSE_BUTTON = 10;
constexpr UINT WM_KILL_ME = WM_USER + 3;

// A modeless dialog that destroys and deletes itself: from its Close button
// (a child's BN_CLICKED), from Cancel (Escape and the close box), from a
// message handler or a timer.
class SelfClosingDialog : public CDialog {
public:
    explicit SelfClosingDialog(bool& deleted) : m_deleted(deleted) {
        SetTemplate(ParsedTemplate("dialog 0 0 120 60\n"
                                   "style WS_POPUP|WS_CAPTION|WS_SYSMENU\n"
                                   "control button 10 10 10 40 14 WS_CHILD|WS_VISIBLE \"Close\"\n"
                                   "control edit 11 60 10 40 12 WS_CHILD|WS_VISIBLE\n"));
    }
    ~SelfClosingDialog() override { m_deleted = true; }

protected:
    BOOL OnInitDialog() override {
        SetMessageHandler(WM_KILL_ME, [this](WPARAM, LPARAM) {
            DestroyWindow();
            return LRESULT{0};
        });
        return CDialog::OnInitDialog();
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        if (LOWORD(wParam) == IDC_CLOSE_BUTTON && HIWORD(wParam) == BN_CLICKED) {
            DestroyWindow();
            return TRUE;
        }
        return CDialog::OnCommand(wParam, lParam);
    }
    void OnCancel() override { DestroyWindow(); }
    void OnTimer(UINT_PTR) override { DestroyWindow(); }
    void PostNcDestroy() override { delete this; }

private:
    bool& m_deleted;
};

TEST_F(WindowLifetimeTest, ModelessDialogDestroysAndDeletesItselfFromItsOwnHandlers) {
    const struct {
        const char* how;
        void (*close)(CWnd& dialog);
    } cases[] = {
        {"child's BN_CLICKED",
         [](CWnd& dialog) {
             QWidget* button = ui::WidgetOf(dialog.GetDlgItem(IDC_CLOSE_BUTTON));
             ClickAt(ui::WidgetOf(&dialog), button->geometry().center());
         }},
        {"Escape in an edit",
         [](CWnd& dialog) {
             QWidget* edit = ui::WidgetOf(dialog.GetDlgItem(11));
             edit->setFocus();
             QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QApplication::sendEvent(edit, &escape);
         }},
        {"close box", [](CWnd& dialog) { ui::WidgetOf(&dialog)->close(); }},
        {"message handler", [](CWnd& dialog) { dialog.SendMessage(WM_KILL_ME); }},
        {"timer",
         [](CWnd& dialog) {
             dialog.SetTimer(1, 1);
             const HWND hWnd = dialog.m_hWnd;
             EXPECT_TRUE(PumpMessagesUntil([hWnd] { return !IsWindow(hWnd); }, 5000));
         }},
    };
    for (const auto& c : cases) {
        bool deleted = false;
        auto* dialog = new SelfClosingDialog(deleted);
        ASSERT_TRUE(dialog->Create(0)) << c.how;
        dialog->ShowWindow(SW_SHOW);
        const HWND hWnd = dialog->m_hWnd;
        QPointer<QWidget> widget = ui::WidgetOf(dialog);
        c.close(*dialog);
        EXPECT_TRUE(deleted) << c.how;
        EXPECT_FALSE(IsWindow(hWnd)) << c.how;
        ReturnToEventLoop();
        EXPECT_TRUE(widget.isNull()) << c.how;
    }
}

TEST_F(WindowLifetimeTest, DeviceContextOutlivingItsWindowDrawsHarmlessly) {
    CWnd wnd;
    ASSERT_TRUE(wnd.Create("dc", WS_VISIBLE, CRect(0, 0, 60, 40), nullptr));
    CClientDC dc(&wnd);
    CDC* kept = wnd.GetDC();
    EXPECT_NE(kept, nullptr);
    wnd.DestroyWindow();
    ReturnToEventLoop(); // the widget is gone
    dc.Rectangle(0, 0, 30, 30);
    dc.SetPixel(5, 5, RGB(255, 0, 0));
    EXPECT_EQ(dc.GetPixel(5, 5), RGB(255, 0, 0)); // pixels nobody shows
    EXPECT_EQ(wnd.ReleaseDC(kept), 0);            // went with the window
}

TEST_F(WindowLifetimeTest, TableOfWindowsHoldsLiveWindowsOnly) {
    ui::ProcessState& state = ui::GuiState();
    const size_t before = state.windows.size();
    std::vector<HWND> gone;
    for (int i = 0; i < 50; ++i) {
        CWnd wnd;
        ASSERT_TRUE(wnd.Create(nullptr, 0, CRect(0, 0, 10, 10), nullptr));
        gone.push_back(wnd.m_hWnd);
    }
    ReturnToEventLoop();
    EXPECT_EQ(state.windows.size(), before);
    // A handle is never given again: a dead one stays dead.
    CWnd fresh;
    ASSERT_TRUE(fresh.Create(nullptr, 0, CRect(0, 0, 10, 10), nullptr));
    for (HWND hWnd : gone) {
        EXPECT_NE(hWnd, fresh.m_hWnd);
        EXPECT_FALSE(IsWindow(hWnd));
    }
}

TEST_F(WindowLifetimeTest, IsWindowFromAWorkerAnswersWhileTheGuiThreadIsBusy) {
    CWnd wnd;
    ASSERT_TRUE(wnd.Create(nullptr, 0, CRect(0, 0, 10, 10), nullptr));
    const HWND hWnd = wnd.m_hWnd;
    // The GUI thread does not pump while it waits here.
    auto answer = std::async(std::launch::async, [hWnd] {
        return std::make_pair(IsWindow(hWnd), IsWindow(reinterpret_cast<HWND>(0x7)));
    });
    const auto status = answer.wait_for(std::chrono::seconds(10));
    EXPECT_EQ(status, std::future_status::ready);
    // Had the worker waited for the GUI thread, serve it now so the test ends.
    PumpMessagesUntil(
        [&] { return answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
        INFINITE);
    EXPECT_EQ(answer.get(), std::make_pair(TRUE, FALSE));
}

} // namespace
