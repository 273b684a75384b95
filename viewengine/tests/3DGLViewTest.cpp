// The view base: update hints, engine errors, paints through the drawing
// thread (abort, busy state, presenting on the GUI thread) and the mouse
// routed to the screen control. The engine is a recording one that draws on
// the worker thread like the software engine.
#include "FakeEngine.h"

#include "platform/core/ScriptedMessageBox.h"
#include "platform/core/resources/Language.h"
#include "platform/core/threads/Thread.h"
#include "platform/ui/QtApplication.h"
#include "platform/ui/windows/GuiThread.h"
#include "platform/ui/windows/Styles.h"
#include "viewengine/engine/3DGLView.h"
#include "viewengine/engine/Constants.h"
#include "viewengine/engine/Device.h"
#include "viewengine/engine/DrawThreadCtrl.h"
#include "viewengine/opengl/OpenGLDC.h"
#include "viewengine/screen/ScreenCtrl.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Draws on whatever thread the control runs it on; with `holdFirst` set, its
// first drawing runs until it is aborted; records presents and their threads.
class CThreadedEngine : public CFakeEngine {
public:
    // When set, the first drawing spins until the control aborts it, so a test can act while a
    // drawing is running.
    std::atomic<bool> holdFirst{false};
    std::atomic<bool> inDraw{false};
    // Set when SetViewport arrives while Draw3D is inside its loop. The resize test expects it
    // never to be set.
    std::atomic<bool> resizedWhileDrawing{false};
    std::atomic<int> drawings{0};
    std::atomic<int> aborted{0};
    // Each present's calling thread, in order. The tests compare it with their own thread to tell
    // an inline present from a posted one.
    std::vector<DWORD> presentThreads;
    // The request's quick flag at each present. It reads FALSE while ctrl is still null, before
    // StartDraw has run.
    std::vector<BOOL> presentQuick;
    CDrawThreadCtrl* ctrl = nullptr;

    // Keeps the control for Present and gives it this engine. It then starts the control with the
    // drawing procedures and answers what Start answers.
    int StartDraw(CDrawThreadCtrl* c) override {
        ctrl = c;
        c->SetEngine(this);
        return c->Start(DrawThreadProc, DrawThreadDone);
    }
    void SetViewport(const RECT* r) override {
        // OR-ing keeps the flag once it is set, even after later resizes made outside a drawing.
        resizedWhileDrawing = resizedWhileDrawing || inDraw;
        CFakeEngine::SetViewport(r);
    }
    int Draw3D(CDrawThreadCtrl* c) override {
        inDraw = true;
        int drawing = 0;
        {
            // The count is raised under the mutex that WaitForDrawing waits with. A waiter
            // therefore cannot check the count, miss this notify, and then sleep.
            std::lock_guard<std::mutex> guard(drawingsMutex);
            drawing = ++drawings;
        }
        drawingStarted.notify_all();
        // Only drawing number 1 is held, so the drawing started by a second paint runs straight
        // through.
        while (holdFirst && drawing == 1 && !c->IsAborted()) {
            std::this_thread::yield();
        }
        inDraw = false;
        // An aborted drawing is counted and answers 1. A drawing that ends normally answers 0.
        if (c->IsAborted()) {
            ++aborted;
            return 1;
        }
        return 0;
    }
    BOOL Present(CDC*, CView*, IGLViewVertexBufferCtrl*, IGLViewScreenCtrl*, tagGLVIEW_LIGHTS*,
                 const RECT*) override {
        presentThreads.push_back(GetCurrentThreadId());
        presentQuick.push_back(ctrl != nullptr ? ctrl->GetRequest()->quick : FALSE);
        return TRUE;
    }
    // Waits until the n-th drawing has started; false after a minute.
    bool WaitForDrawing(int n) {
        std::unique_lock<std::mutex> lock(drawingsMutex);
        // The predicate returns at once when the n-th drawing began before the call, and it
        // ignores spurious wakeups.
        return drawingStarted.wait_for(lock, std::chrono::seconds(60),
                                       [&] { return drawings >= n; });
    }

private:
    std::mutex drawingsMutex;
    std::condition_variable drawingStarted;
};

// A screen control that records the mouse it is given.
class CRecordingScreenCtrl : public CGLViewScreenCtrl {
public:
    std::vector<POINT> downs, ups, moves;
    CView* lastView = nullptr;
    // What OnLButtonUp answers. The mouse test sets it to FALSE to show that a release the control
    // ignores asks for no redraw.
    BOOL upResult = TRUE;
    void OnLButtonDown(int x, int y, CView* view) override {
        downs.push_back({x, y});
        lastView = view;
    }
    BOOL OnLButtonUp(int x, int y, CView* view) override {
        ups.push_back({x, y});
        lastView = view;
        return upResult;
    }
    BOOL OnMouseMove(int x, int y, CView* view) override {
        moves.push_back({x, y});
        lastView = view;
        return TRUE;
    }
};

class CTestDevice : public CGLViewDevice {
public:
    CThreadedEngine* engine = nullptr;
    CRecordingScreenCtrl* screens = nullptr;
    // Only the soft engine type gets the threaded recording engine. Other types go to the base
    // device, where the tests expect D3D to fail and show an error.
    IGLViewDrawEngine* CreateDrawEngine(int type, CDC* dc) override {
        if (type != GLVIEW_ENGINE_SOFT) {
            return CGLViewDevice::CreateDrawEngine(type, dc);
        }
        // The pointer is kept so tests can reach the engine through view.device.
        engine = new CThreadedEngine;
        return engine;
    }
    IGLViewScreenCtrl* CreateScreenCtrl() override {
        screens = new CRecordingScreenCtrl;
        return screens;
    }
};

class CTestView : public C3DGLView {
public:
    int engineType = GLVIEW_ENGINE_SOFT;
    CTestDevice* device = nullptr;
    int built = 0;
    IGLViewDevice* CreateDevice() override {
        device = new CTestDevice;
        return device;
    }
    void GetEngineType(int* out) override { *out = engineType; }
    // Counts buffer builds. The initial update makes one, and an objects update makes another.
    void BuildBuffers(IGLViewVertexBufferCtrl*) override { ++built; }
    using C3DGLView::OnLButtonDown;
    using C3DGLView::OnLButtonUp;
    using C3DGLView::OnMouseMove;
};

class GLViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The Qt application must exist before the view's window is created.
        ui::EnsureQtApplication();
        ASSERT_TRUE(view.Create("view", 0, CRect(0, 0, 120, 90), nullptr));
    }
    void TearDown() override {
        view.DestroyWindow();
        // Drains messages the test left queued, such as presents posted by the drawing thread.
        PumpPendingMessages();
    }
    CThreadedEngine* Engine() { return view.device->engine; }
    // One paint: what the window's paint does, without showing it.
    void Paint() { view.OnDraw(view.GetClientDC()); }
    void WaitForDrawing(int n) { ASSERT_TRUE(Engine()->WaitForDrawing(n)); }

    ScriptedMessageBox boxes;
    CTestView view;
};

TEST_F(GLViewTest, InitialUpdateCreatesTheDeviceAndAsksForARedraw) {
    view.OnInitialUpdate();
    ASSERT_NE(view.GetDevice(), nullptr);
    EXPECT_EQ(view.GetDevice()->GetEngineType(), GLVIEW_ENGINE_SOFT);
    EXPECT_EQ(view.built, 1);
    EXPECT_TRUE(view.IsReady());
    EXPECT_TRUE(view.IsRedrawNeeded());
    const RECT* viewport = view.GetDevice()->GetViewport();
    // The 120 by 90 client rectangle gives a viewport whose right and bottom are 119 and 89, the
    // last pixel indices.
    EXPECT_EQ(viewport->right, 119);
    EXPECT_EQ(viewport->bottom, 89);
    EXPECT_TRUE(boxes.Calls().empty());
}

// The error's text is in the language of the texts; its caption is the
// view's name in every language.
TEST_F(GLViewTest, UnknownEngineTypeShowsTheErrorAndLeavesTheViewEmpty) {
    const struct {
        const char* language;
        const char* text;
    } cases[] = {{"en", "Cannot select DrawEngine"},
                 {"fr", "Impossible de sélectionner le moteur de rendu"},
                 {"ja", "描画エンジンを選択できません"}};
    // The D3D type makes the engine selection fail, once in each language below.
    view.engineType = GLVIEW_ENGINE_D3D;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        SetResourceLanguage(c.language);
        boxes.Clear();
        view.OnInitialUpdate();
        ASSERT_EQ(boxes.Calls().size(), 1u);
        EXPECT_EQ(std::string(boxes.Calls()[0].text), c.text);
        EXPECT_EQ(std::string(boxes.Calls()[0].caption), "3DGLView");
        EXPECT_EQ(boxes.Calls()[0].type & MB_ICONMASK, MB_ICONHAND);
        EXPECT_EQ(view.GetDevice(), nullptr);
        // With no device, the paint must show nothing.
        Paint(); // nothing to draw with, nothing happens
        view.OnUpdate(nullptr, GLVIEW_UPDATE_REDRAW, nullptr);
        // Still one box: neither the paint nor the redraw update shows the error again.
        EXPECT_EQ(boxes.Calls().size(), 1u);
    }
    // Resets the texts' language for the tests that follow.
    SetResourceLanguage(nullptr);
}

TEST_F(GLViewTest, QuickHintRedrawsInlineAndOrdinaryRedrawRunsOnTheWorker) {
    view.OnInitialUpdate();
    // A quick redraw is drawn inline during the paint, not on the worker.
    view.OnUpdate(nullptr, GLVIEW_HINT_QUICK | GLVIEW_UPDATE_REDRAW, nullptr);
    EXPECT_TRUE(view.IsQuick());
    EXPECT_TRUE(view.IsRedrawNeeded());
    Paint();
    // The shared control's request records how the last paint was drawn: threaded or not, quick or
    // not.
    EXPECT_FALSE(g_drawThreadCtrl.GetRequest()->threaded);
    EXPECT_TRUE(g_drawThreadCtrl.GetRequest()->quick);
    // An inline drawing is presented at once, on this thread.
    ASSERT_EQ(Engine()->presentThreads.size(), 1u);
    EXPECT_EQ(Engine()->presentThreads[0], GetCurrentThreadId());
    EXPECT_FALSE(view.IsDrawing());

    view.OnUpdate(nullptr, GLVIEW_UPDATE_REDRAW, nullptr);
    EXPECT_FALSE(view.IsQuick());
    Paint();
    EXPECT_TRUE(g_drawThreadCtrl.GetRequest()->threaded);
    EXPECT_FALSE(g_drawThreadCtrl.GetRequest()->quick);
    // A threaded drawing's present arrives as a message, so the test pumps messages, for up to a
    // minute, until the second present.
    ASSERT_TRUE(PumpMessagesUntil([&] { return Engine()->presentThreads.size() == 2; }, 60000));
    EXPECT_EQ(Engine()->presentThreads[1], GetCurrentThreadId()); // presented by the GUI thread
    EXPECT_FALSE(view.IsDrawing());
}

TEST_F(GLViewTest, RepaintHintPresentsTheKeptImageWithoutDrawing) {
    view.OnInitialUpdate();
    view.OnUpdate(nullptr, GLVIEW_HINT_QUICK | GLVIEW_UPDATE_REDRAW, nullptr);
    Paint();
    ASSERT_EQ(Engine()->drawings, 1);
    // A repaint hint clears the redraw flag, so the next paint presents the kept image with no new
    // Draw3D.
    view.OnUpdate(nullptr, GLVIEW_UPDATE_REPAINT, nullptr);
    EXPECT_FALSE(view.IsRedrawNeeded());
    Paint();
    EXPECT_EQ(Engine()->drawings, 1);
    EXPECT_EQ(Engine()->presentThreads.size(), 2u);
}

TEST_F(GLViewTest, ASecondPaintAbortsTheFirstDrawingAndOnlyTheSecondIsPresented) {
    view.OnInitialUpdate();
    // Holds the first drawing so the second paint below finds it still running.
    Engine()->holdFirst = true;
    Paint();
    WaitForDrawing(1);
    ASSERT_EQ(Engine()->drawings, 1);
    EXPECT_TRUE(view.IsDrawing());
    // A repaint while drawing presents nothing (it would overlap the drawing).
    Paint();
    EXPECT_TRUE(Engine()->presentThreads.empty());

    // A redraw request followed by a paint aborts the held drawing and starts a second one, which
    // is not held.
    view.OnUpdate(nullptr, GLVIEW_UPDATE_REDRAW, nullptr);
    Paint();
    EXPECT_EQ(Engine()->aborted, 1);
    ASSERT_TRUE(PumpMessagesUntil([&] { return !view.IsDrawing(); }, 60000));
    PumpPendingMessages();
    EXPECT_EQ(Engine()->drawings, 2);
    // Only the second drawing is presented; the aborted one never is.
    EXPECT_EQ(Engine()->presentThreads.size(), 1u);
}

TEST_F(GLViewTest, AnAbortedDrawingClearsTheBusyState) {
    view.OnInitialUpdate();
    Engine()->holdFirst = true;
    Paint();
    WaitForDrawing(1);
    EXPECT_TRUE(view.IsDrawing());
    view.OnUpdate(nullptr, GLVIEW_UPDATE_OBJECTS, nullptr); // stops the drawing first
    EXPECT_EQ(Engine()->aborted, 1);
    EXPECT_FALSE(view.IsDrawing());
    EXPECT_TRUE(Engine()->presentThreads.empty());
    // The objects update rebuilds the buffers a second time and marks a redraw as needed.
    EXPECT_EQ(view.built, 2);
    EXPECT_TRUE(view.IsRedrawNeeded());
}

TEST_F(GLViewTest, AResizeStopsTheRunningDrawingBeforeTheDeviceChanges) {
    view.OnInitialUpdate();
    Engine()->holdFirst = true;
    Paint();
    WaitForDrawing(1);
    // Resizes while the first drawing is held.
    view.MoveWindow(0, 0, 150, 100);
    Paint();
    EXPECT_EQ(Engine()->aborted, 1);
    // The drawing was aborted before the viewport changed, so SetViewport never ran inside Draw3D.
    EXPECT_FALSE(Engine()->resizedWhileDrawing);
    EXPECT_EQ(view.GetDevice()->GetViewport()->right, 149);
    EXPECT_EQ(view.GetDevice()->GetViewport()->bottom, 99);
    // Waits for the restarted drawing to end, so the test finishes with no drawing running.
    ASSERT_TRUE(PumpMessagesUntil([&] { return !view.IsDrawing(); }, 60000));
}

TEST_F(GLViewTest, MouseGoesToTheScreenControlAndARelevantReleaseRedraws) {
    view.OnInitialUpdate();
    view.OnUpdate(nullptr, GLVIEW_HINT_QUICK | GLVIEW_UPDATE_REDRAW, nullptr);
    // A quick paint first clears the redraw flag, so any later flag can only come from a release.
    Paint();
    ASSERT_FALSE(view.IsRedrawNeeded());
    CRecordingScreenCtrl* screens = view.device->screens;
    view.OnLButtonDown(0, CPoint(10, 20));
    view.OnMouseMove(0, CPoint(30, 25));
    screens->upResult = FALSE;
    // This release reaches the control, which answers FALSE.
    view.OnLButtonUp(0, CPoint(31, 26));
    EXPECT_FALSE(view.IsRedrawNeeded()); // the control did not ask for it
    screens->upResult = TRUE;
    view.OnLButtonUp(0, CPoint(40, 30));
    EXPECT_TRUE(view.IsRedrawNeeded());
    ASSERT_EQ(screens->downs.size(), 1u);
    EXPECT_EQ(screens->downs[0].x, 10);
    EXPECT_EQ(screens->downs[0].y, 20);
    ASSERT_EQ(screens->moves.size(), 1u);
    EXPECT_EQ(screens->moves[0].x, 30);
    ASSERT_EQ(screens->ups.size(), 2u);
    EXPECT_EQ(screens->lastView, &view);
}

TEST_F(GLViewTest, EngineChangeOnMethodHintSelectsTheNewEngine) {
    view.OnInitialUpdate();
    view.engineType = GLVIEW_ENGINE_D3D;
    // The method hint selects the engine again. D3D fails, shows one box and drops the device.
    view.OnUpdate(nullptr, GLVIEW_UPDATE_METHOD, nullptr);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(std::string(boxes.Calls()[0].text), "Cannot select DrawEngine");
    EXPECT_EQ(view.GetDevice(), nullptr);
    // The next initial update starts again with a new device.
    view.engineType = GLVIEW_ENGINE_SOFT;
    // An initial update after the failure creates a new device with the soft engine.
    view.OnUpdate(nullptr, GLVIEW_UPDATE_INITIAL, nullptr);
    EXPECT_NE(view.GetDevice(), nullptr);
}

} // namespace
