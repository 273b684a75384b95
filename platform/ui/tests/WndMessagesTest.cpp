/*
 * Tests for the window message layer: where cross-thread sends run and what they return, send
 * versus post order, messages to destroyed windows, timers, and Qt mouse and key events turned
 * into messages with their flags. Geometry, child lookup, capture and key state are tested too.
 * SetUp gives each test a fresh RecordingWnd with a WM_DOUBLE handler. A worker's send is served
 * only on the GUI thread, so the test thread must pump messages while it waits; a plain join would
 * deadlock.
 */
#include "UiTestSupport.h"

#include "platform/ui/qt/WindowAccess.h"
#include "platform/ui/windows/GuiKeyState.h"
#include "platform/ui/windows/GuiThread.h"
#include "platform/ui/windows/Keys.h"
#include "platform/ui/windows/Wnd.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

#include <atomic>
#include <thread>
#include <vector>

namespace {

constexpr UINT WM_DOUBLE = WM_USER + 1;
constexpr UINT WM_RECORD = WM_USER + 2;

// Each handled message appends to messages and flags, so their indexes match. flags holds mouse
// flags for mouse messages and the character code for key messages; points fill only for mouse
// messages and keyData only for WM_KEYDOWN.
class RecordingWnd : public CWnd {
public:
    std::vector<UINT> messages;
    std::vector<UINT> flags;
    std::vector<CPoint> points;
    std::vector<LPARAM> keyData;
    int timerTicks = 0;

protected:
    void OnLButtonDown(UINT nFlags, CPoint point) override {
        messages.push_back(WM_LBUTTONDOWN);
        flags.push_back(nFlags);
        points.push_back(point);
    }
    void OnMouseMove(UINT nFlags, CPoint point) override {
        messages.push_back(WM_MOUSEMOVE);
        flags.push_back(nFlags);
        points.push_back(point);
    }
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override {
        messages.push_back(WM_KEYDOWN);
        flags.push_back(nChar);
        // The repeat count goes in the low word and the flags in the high word, so a test can read
        // the previous-key-state bit 14 with HIWORD.
        keyData.push_back(MAKELPARAM(static_cast<WORD>(nRepCnt), static_cast<WORD>(nFlags)));
    }
    void OnChar(UINT nChar, UINT, UINT) override {
        messages.push_back(WM_CHAR);
        flags.push_back(nChar);
    }
    void OnTimer(UINT_PTR) override { ++timerTicks; }
};

class WndMessagesTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        ASSERT_TRUE(wnd.Create("test", WS_OVERLAPPED, CRect(10, 20, 210, 170), nullptr));
        // The handler records its calling thread so a test can check where it ran, and returns
        // twice wParam: 21 gives 42.
        wnd.SetMessageHandler(WM_DOUBLE, [this](WPARAM wParam, LPARAM) {
            handlerThreads.push_back(std::this_thread::get_id());
            return static_cast<LRESULT>(wParam * 2);
        });
    }

    // Sends WM_DOUBLE from a worker thread while this (GUI) thread waits with
    // pumping, so that the worker's send is served; the send's result.
    static LRESULT SendFromWorker(HWND hWnd, WPARAM wParam) {
        LRESULT result = -1;
        std::atomic<bool> done{false};
        std::thread worker([&] {
            result = ::SendMessage(hWnd, WM_DOUBLE, wParam, 0);
            done = true;
        });
        // The 10000 ms limit keeps a send that is never served from hanging the test.
        EXPECT_TRUE(PumpMessagesUntil([&] { return done.load(); }, 10000));
        worker.join();
        return result;
    }

    RecordingWnd wnd;
    std::vector<std::thread::id> handlerThreads;
};

TEST_F(WndMessagesTest, SendFromWorkerRunsOnGuiThreadAndReturnsResult) {
    EXPECT_EQ(SendFromWorker(wnd.m_hWnd, 21), 42);
    ASSERT_EQ(handlerThreads.size(), 1u);
    EXPECT_EQ(handlerThreads[0], std::this_thread::get_id());
}

TEST_F(WndMessagesTest, ManyWorkersSendingWhileGuiWaitsDoNotDeadlock) {
    constexpr int kWorkers = 4;
    constexpr int kSends = 50;
    std::atomic<int> finished{0};
    std::atomic<long long> sum{0};
    const HWND hWnd = wnd.m_hWnd;
    std::vector<std::thread> workers;
    for (int w = 0; w < kWorkers; ++w) {
        workers.emplace_back([&] {
            for (int i = 1; i <= kSends; ++i) {
                // Four workers send at once while the GUI thread pumps, and no send may deadlock.
                sum += ::SendMessage(hWnd, WM_DOUBLE, static_cast<WPARAM>(i), 0);
            }
            ++finished;
        });
    }
    EXPECT_TRUE(PumpMessagesUntil([&] { return finished.load() == kWorkers; }, 20000));
    for (auto& t : workers) {
        t.join();
    }
    // Each worker sends 1 to 50 and gets each doubled back, so the total is 4 × 2 × 1275 = 10200.
    EXPECT_EQ(sum.load(), kWorkers * 2LL * kSends * (kSends + 1) / 2);
}

TEST_F(WndMessagesTest, SameThreadSendIsDirectAndPostIsQueuedInOrder) {
    std::vector<LPARAM> order;
    wnd.SetMessageHandler(WM_RECORD, [&](WPARAM, LPARAM lParam) {
        order.push_back(lParam);
        return LRESULT{7};
    });
    EXPECT_TRUE(wnd.PostMessage(WM_RECORD, 0, 1));
    EXPECT_TRUE(wnd.PostMessage(WM_RECORD, 0, 2));
    // A same-thread send calls the handler directly, so 3 is recorded before either post; the
    // posts run only when pumped, in the order they were posted.
    EXPECT_EQ(wnd.SendMessage(WM_RECORD, 0, 3), 7);
    EXPECT_EQ(order, (std::vector<LPARAM>{3}));
    PumpPendingMessages();
    EXPECT_EQ(order, (std::vector<LPARAM>{3, 1, 2}));
}

TEST_F(WndMessagesTest, MessagesToDestroyedWindowAreDropped) {
    const HWND hWnd = wnd.m_hWnd;
    EXPECT_TRUE(IsWindow(hWnd));
    wnd.DestroyWindow();
    EXPECT_FALSE(IsWindow(hWnd));
    EXPECT_EQ(wnd.m_hWnd, nullptr);
    // Once the window is destroyed, a send from another thread returns 0 and the handler never
    // runs.
    EXPECT_EQ(SendFromWorker(hWnd, 5), 0);
    EXPECT_FALSE(::PostMessage(hWnd, WM_DOUBLE, 5, 0));
    EXPECT_TRUE(handlerThreads.empty());
}

TEST_F(WndMessagesTest, TimerTicksUntilKilled) {
    wnd.SetTimer(1, 5);
    EXPECT_TRUE(PumpMessagesUntil([&] { return wnd.timerTicks >= 3; }, 5000));
    EXPECT_TRUE(wnd.KillTimer(1));
    const int ticks = wnd.timerTicks;
    // The predicate is never true, so this pumps for 50 ms; a timer still firing would raise the
    // count.
    PumpMessagesUntil([] { return false; }, 50);
    EXPECT_EQ(wnd.timerTicks, ticks);
    // Killing a timer that is already gone returns false.
    EXPECT_FALSE(wnd.KillTimer(1));
}

TEST_F(WndMessagesTest, MouseAndKeyEventsBecomeMessagesWithFlags) {
    QWidget* widget = ui::WidgetOf(&wnd);
    // Left press with Shift at (12, 34) should give MK_LBUTTON | MK_SHIFT at the same client
    // point.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(12, 34),
                      widget->mapToGlobal(QPointF(12, 34)), Qt::LeftButton, Qt::LeftButton,
                      Qt::ShiftModifier);
    QCoreApplication::sendEvent(widget, &press);
    QMouseEvent move(QEvent::MouseMove, QPointF(15, 36), widget->mapToGlobal(QPointF(15, 36)),
                     Qt::NoButton, Qt::LeftButton | Qt::RightButton, Qt::ControlModifier);
    QCoreApplication::sendEvent(widget, &move);
    // An autorepeat press carrying the text "f" yields both WM_KEYDOWN, with virtual key 'F', and
    // WM_CHAR, with 'f'.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_F, Qt::NoModifier, "f", /*autorep=*/true);
    QCoreApplication::sendEvent(widget, &key);

    ASSERT_EQ(wnd.messages, (std::vector<UINT>{WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_KEYDOWN, WM_CHAR}));
    EXPECT_EQ(wnd.flags[0], MK_LBUTTON | MK_SHIFT);
    EXPECT_EQ(wnd.points[0], CPoint(12, 34));
    EXPECT_EQ(wnd.flags[1], MK_LBUTTON | MK_RBUTTON | MK_CONTROL);
    EXPECT_EQ(wnd.points[1], CPoint(15, 36));
    EXPECT_EQ(wnd.flags[2], static_cast<UINT>('F'));
    EXPECT_EQ(LOWORD(wnd.keyData[0]), 1);            // repeat count
    EXPECT_TRUE(HIWORD(wnd.keyData[0]) & (1 << 14)); // key was already down
    EXPECT_EQ(wnd.flags[3], static_cast<UINT>('f'));
}

// The same key event object sent again (one a handler sends on, or one made
// anew at the same address) goes to the window it is sent to, whether the
// window it went to before is still there or already deleted.
TEST_F(WndMessagesTest, AKeyEventSentAgainGoesToTheWindowItIsSentTo) {
    // Each case runs twice: once with the first window deleted before the event is sent again,
    // once with it kept.
    for (const bool firstDeleted : {true, false}) {
        SCOPED_TRACE(firstDeleted ? "first window deleted" : "first window kept");
        RecordingWnd first;
        ASSERT_TRUE(first.Create("first", WS_OVERLAPPED, CRect(0, 0, 50, 50), nullptr));
        const QPointer<QWidget> firstWidget = ui::WidgetOf(&first);
        QKeyEvent key(QEvent::KeyPress, Qt::Key_G, Qt::NoModifier);
        QCoreApplication::sendEvent(firstWidget, &key);
        ASSERT_EQ(first.messages, std::vector<UINT>{WM_KEYDOWN});
        if (firstDeleted) {
            first.DestroyWindow();
            // Flushing DeferredDelete actually frees the widget, which the QPointer then confirms
            // by being null.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            ASSERT_TRUE(firstWidget.isNull());
        }
        wnd.messages.clear();
        // The same QKeyEvent object is sent again, now to the fixture's window, and must not reach
        // the first window.
        QCoreApplication::sendEvent(ui::WidgetOf(&wnd), &key);
        EXPECT_EQ(wnd.messages, std::vector<UINT>{WM_KEYDOWN});
        EXPECT_EQ(first.messages, std::vector<UINT>{WM_KEYDOWN});
    }
}

TEST_F(WndMessagesTest, GeometryStateAndConversions) {
    CRect client;
    wnd.GetClientRect(&client);
    // The window was created as 200 × 150 at (10, 20), and the client rectangle keeps that full
    // size.
    EXPECT_EQ(client, CRect(0, 0, 200, 150));
    CPoint p(5, 6);
    wnd.ClientToScreen(&p);
    CPoint back = p;
    wnd.ScreenToClient(&back);
    EXPECT_EQ(back, CPoint(5, 6));
    // SetUp created the window without WS_VISIBLE, so it stays hidden until ShowWindow.
    EXPECT_FALSE(wnd.IsWindowVisible());
    wnd.ShowWindow(SW_SHOW);
    EXPECT_TRUE(wnd.IsWindowVisible());
    EXPECT_TRUE(wnd.IsWindowEnabled());
    // EnableWindow returns FALSE here because the window was enabled before the call.
    EXPECT_FALSE(wnd.EnableWindow(FALSE));
    EXPECT_FALSE(wnd.IsWindowEnabled());
    wnd.SetWindowText("Title");
    EXPECT_EQ(wnd.GetWindowText(), "Title");
}

TEST_F(WndMessagesTest, ChildFoundByIdAndCaptureTracked) {
    CWnd child;
    ASSERT_TRUE(child.Create(nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &wnd, 1234));
    // Lookup goes by control ID, so an ID with no child gives nullptr.
    EXPECT_EQ(wnd.GetDlgItem(1234), &child);
    EXPECT_EQ(wnd.GetDlgItem(99), nullptr);
    EXPECT_EQ(child.GetParent(), &wnd);
    EXPECT_EQ(child.GetDlgCtrlID(), 1234);
    child.SetCapture();
    EXPECT_EQ(CWnd::GetCapture(), &child);
    EXPECT_EQ(::GetCapture(), child.m_hWnd);
    ReleaseCapture();
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
}

} // namespace

namespace {

TEST_F(WndMessagesTest, KeyStateFollowsPressesAndReleases) {
    QWidget* widget = ui::WidgetOf(&wnd);
    auto send = [widget](QEvent::Type type, int key) {
        QKeyEvent event(type, key, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &event);
    };
    // Bit 0x8000 is the down state and bit 1 the toggle; the toggle value before the press is kept
    // so the flip can be checked.
    const SHORT before = ui::GuiKeyState('R');
    EXPECT_FALSE(before & 0x8000);
    send(QEvent::KeyPress, Qt::Key_R);
    EXPECT_TRUE(ui::GuiKeyState('R') & 0x8000);
    EXPECT_NE(ui::GuiKeyState('R') & 1, before & 1); // a press flips the toggle bit once
    EXPECT_FALSE(ui::GuiKeyState(VK_F3) & 0x8000);
    send(QEvent::KeyRelease, Qt::Key_R);
    EXPECT_FALSE(ui::GuiKeyState('R') & 0x8000);
    send(QEvent::KeyPress, Qt::Key_F3);
    EXPECT_TRUE(ui::GuiKeyState(VK_F3) & 0x8000);
    // The down bit is the sign bit of the SHORT, so a held key reads as negative.
    EXPECT_LT(GetKeyState(VK_F3), 0); // the layer's key-state query sees the GUI's keys
    send(QEvent::KeyRelease, Qt::Key_F3);
    EXPECT_GE(GetKeyState(VK_F3), 0);
    // An out-of-range key code reads as 0.
    EXPECT_EQ(ui::GuiKeyState(-1), 0);
}

} // namespace
