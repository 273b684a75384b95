#include "FakeEngine.h"

#include "platform/core/threads/Event.h"
#include "platform/core/threads/Thread.h"
#include "platform/core/threads/Wait.h"
#include "platform/ui/QtApplication.h"
#include "platform/ui/windows/GuiThread.h"
#include "viewengine/engine/DrawThreadCtrl.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace {

// How long a test waits for what must come before it fails.
constexpr DWORD kWaitLimitMs = 60000;

struct Completion {
    BOOL complete;
    DWORD thread;
    C3DGLView* view;
};

std::vector<Completion> g_completions;

void RecordCompletion(BOOL complete, const tagGLVIEW_DRAW_REQUEST* request) {
    g_completions.push_back({complete, GetCurrentThreadId(), request->view});
}

std::atomic<DWORD> g_bodyThread{0};
std::atomic<bool> g_bodyRunning{false};
// Set by a worker's body once it has called Done: its completion is queued.
std::unique_ptr<CEvent> g_pBodyDone;

// Finishes at once.
UINT QuickBody(LPVOID param) {
    g_bodyThread = GetCurrentThreadId();
    static_cast<CDrawThreadCtrl*>(param)->Done(TRUE);
    g_pBodyDone->SetEvent();
    return 0;
}

// Runs until it is aborted, the way the drawers poll per element.
UINT EndlessBody(LPVOID param) {
    auto* ctrl = static_cast<CDrawThreadCtrl*>(param);
    g_bodyThread = GetCurrentThreadId();
    g_bodyRunning = true;
    while (!ctrl->IsAborted()) {
        std::this_thread::yield();
    }
    g_bodyRunning = false;
    ctrl->Done(FALSE);
    return 1;
}

// The engines' drawing (DrawThreadProc), telling when its completion is queued.
UINT SignallingDrawBody(LPVOID param) {
    const UINT result = DrawThreadProc(param);
    g_pBodyDone->SetEvent();
    return result;
}

// An engine whose drawing runs until aborted, or finishes at once.
class CDrawingEngine : public CFakeEngine {
public:
    std::atomic<bool> endless{false};
    std::atomic<int> drawn{0};
    int Draw3D(CDrawThreadCtrl* ctrl) override {
        ++drawn;
        while (endless && !ctrl->IsAborted()) {
            std::this_thread::yield();
        }
        return ctrl->IsAborted() ? 1 : 0;
    }
};

C3DGLView* ViewToken(int i) {
    static char tokens[4];
    return reinterpret_cast<C3DGLView*>(&tokens[i]);
}

class DrawThreadCtrlTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::EnsureQtApplication();
        PumpPendingMessages();
        g_completions.clear();
        g_bodyThread = 0;
        g_bodyRunning = false;
        g_pBodyDone = std::make_unique<CEvent>(FALSE, TRUE);
    }
    void TearDown() override { g_pBodyDone.reset(); }
    static tagGLVIEW_DRAW_REQUEST Request(BOOL threaded, int view = 0) {
        tagGLVIEW_DRAW_REQUEST r{};
        r.view = ViewToken(view);
        r.threaded = threaded;
        return r;
    }
    // Waits until a worker's body has called Done, while the GUI queue is
    // left alone; false after the wait limit.
    static bool WaitForBodyDoneWithoutPumping() {
        return WaitForSingleObject(*g_pBodyDone, kWaitLimitMs) == WAIT_OBJECT_0;
    }
    // Pumps until the worker's completion arrives (or the wait limit passes).
    static void PumpUntilCompletions(size_t count) {
        PumpMessagesUntil([count] { return g_completions.size() >= count; }, kWaitLimitMs);
    }
    // Pumps until everything posted to the GUI thread so far has run: a
    // marker posted now runs after it.
    static bool PumpEverythingPosted() {
        auto ran = std::make_shared<std::atomic<bool>>(false);
        ui::PostToGuiThread([ran] { *ran = true; });
        return PumpMessagesUntil([ran] { return ran->load(); }, kWaitLimitMs);
    }
};

TEST_F(DrawThreadCtrlTest, InlineDrawingCompletesAtOnceOnTheCallingThread) {
    CDrawThreadCtrl ctrl;
    const tagGLVIEW_DRAW_REQUEST request = Request(FALSE);
    ctrl.SetRequest(&request);
    EXPECT_EQ(ctrl.Start(QuickBody, RecordCompletion), 1);
    EXPECT_EQ(g_bodyThread.load(), GetCurrentThreadId());
    ASSERT_EQ(g_completions.size(), 1u);
    EXPECT_TRUE(g_completions[0].complete);
    EXPECT_EQ(g_completions[0].view, ViewToken(0));
    EXPECT_FALSE(ctrl.IsBusy());
    EXPECT_FALSE(ctrl.IsAborted());
    ctrl.Stop(); // nothing left to stop: no second completion
    EXPECT_EQ(g_completions.size(), 1u);
}

TEST_F(DrawThreadCtrlTest, ThreadedCompletionIsDeliveredOnTheGuiThreadOnly) {
    CDrawThreadCtrl ctrl;
    const tagGLVIEW_DRAW_REQUEST request = Request(TRUE);
    ctrl.SetRequest(&request);
    ASSERT_EQ(ctrl.Start(QuickBody, RecordCompletion), 1);
    EXPECT_TRUE(ctrl.IsBusy());
    // The worker has finished, but nothing is delivered until the GUI thread runs its queue.
    ASSERT_TRUE(WaitForBodyDoneWithoutPumping());
    EXPECT_TRUE(g_completions.empty());
    PumpUntilCompletions(1);
    ASSERT_EQ(g_completions.size(), 1u);
    EXPECT_TRUE(g_completions[0].complete);
    EXPECT_EQ(g_completions[0].thread, GetCurrentThreadId());
    EXPECT_NE(g_bodyThread.load(), GetCurrentThreadId());
    EXPECT_FALSE(ctrl.IsBusy());
}

TEST_F(DrawThreadCtrlTest, StopAbortsARunningDrawingAndClearsTheBusyState) {
    CDrawThreadCtrl ctrl;
    const tagGLVIEW_DRAW_REQUEST request = Request(TRUE);
    ctrl.SetRequest(&request);
    ASSERT_EQ(ctrl.Start(EndlessBody, RecordCompletion), 1);
    ASSERT_TRUE(PumpMessagesUntil([] { return g_bodyRunning.load(); }, kWaitLimitMs));
    EXPECT_FALSE(ctrl.IsAborted());
    ctrl.Stop();
    EXPECT_FALSE(g_bodyRunning.load()); // the worker has ended when Stop returns
    EXPECT_TRUE(ctrl.IsAborted());
    ASSERT_EQ(g_completions.size(), 1u);
    EXPECT_FALSE(g_completions[0].complete);
    EXPECT_EQ(g_completions[0].thread, GetCurrentThreadId());
    EXPECT_FALSE(ctrl.IsBusy());
    // The worker's own completion, posted before Stop returned, finds the
    // drawing settled.
    ASSERT_TRUE(PumpEverythingPosted());
    EXPECT_EQ(g_completions.size(), 1u);
}

TEST_F(DrawThreadCtrlTest, ANewRequestAbortsTheRunningDrawingAndOnlyTheNewOneCompletes) {
    CDrawingEngine engine;
    engine.endless = true;
    CDrawThreadCtrl ctrl;
    ctrl.SetEngine(&engine);
    const tagGLVIEW_DRAW_REQUEST first = Request(TRUE, 1);
    ctrl.SetRequest(&first);
    ASSERT_EQ(ctrl.Start(DrawThreadProc, RecordCompletion), 1);
    ASSERT_TRUE(PumpMessagesUntil([&] { return engine.drawn == 1; }, kWaitLimitMs));

    engine.endless = false;
    const tagGLVIEW_DRAW_REQUEST second = Request(TRUE, 2);
    ctrl.SetRequest(&second); // stops the first drawing
    ASSERT_EQ(g_completions.size(), 1u);
    EXPECT_FALSE(g_completions[0].complete);
    EXPECT_EQ(g_completions[0].view, ViewToken(1));

    ASSERT_EQ(ctrl.Start(DrawThreadProc, RecordCompletion), 1);
    PumpUntilCompletions(2);
    ASSERT_EQ(g_completions.size(), 2u);
    EXPECT_TRUE(g_completions[1].complete);
    EXPECT_EQ(g_completions[1].view, ViewToken(2));
    EXPECT_EQ(engine.drawn, 2);
    PumpPendingMessages();
    EXPECT_EQ(g_completions.size(), 2u);
}

TEST_F(DrawThreadCtrlTest, AFinishedDrawingWhoseCompletionIsQueuedIsSettledByStop) {
    CDrawingEngine engine;
    CDrawThreadCtrl ctrl;
    ctrl.SetEngine(&engine);
    const tagGLVIEW_DRAW_REQUEST request = Request(TRUE);
    ctrl.SetRequest(&request);
    ASSERT_EQ(ctrl.Start(SignallingDrawBody, RecordCompletion), 1);
    ASSERT_TRUE(WaitForBodyDoneWithoutPumping());
    EXPECT_EQ(engine.drawn, 1);
    ctrl.Stop();
    ASSERT_EQ(g_completions.size(), 1u);
    EXPECT_FALSE(g_completions[0].complete);
    ASSERT_TRUE(PumpEverythingPosted());
    EXPECT_EQ(g_completions.size(), 1u);
    EXPECT_FALSE(ctrl.IsBusy());
}

TEST_F(DrawThreadCtrlTest, DestroyingTheControlStopsItsWorker) {
    {
        CDrawThreadCtrl ctrl;
        const tagGLVIEW_DRAW_REQUEST request = Request(TRUE);
        ctrl.SetRequest(&request);
        ASSERT_EQ(ctrl.Start(EndlessBody, RecordCompletion), 1);
        ASSERT_TRUE(PumpMessagesUntil([] { return g_bodyRunning.load(); }, kWaitLimitMs));
    }
    EXPECT_FALSE(g_bodyRunning.load());
    ASSERT_EQ(g_completions.size(), 1u);
    EXPECT_FALSE(g_completions[0].complete);
    ASSERT_TRUE(PumpEverythingPosted()); // the posted completion of the gone control does nothing
    EXPECT_EQ(g_completions.size(), 1u);
}

} // namespace
