// Frames of the software engine at 1280 x 1024 on plane scans of 500 x 500
// and 1000 x 1000 vertices, in each render mode and in quick mode, the first
// frame after the objects changed, and the time from Stop to the end of an
// aborted drawing. Targets: a rendered frame of 1M quads under 1 s, a quick
// frame under 100 ms, an abort under 20 ms.
#include "PlaneScanScene.h"
#include "SoftFrameSetup.h"
#include "platform/ui/QtApplication.h"
#include "platform/ui/gdi/Dc.h"
#include "viewengine/buffers/IVertexBuffer.h"
#include "viewengine/buffers/IVertexBufferCtrl.h"
#include "viewengine/engine/Constants.h"
#include "viewengine/engine/Device.h"
#include "viewengine/engine/DrawThreadCtrl.h"
#include "viewengine/screen/IScreen.h"
#include "viewengine/screen/IScreenCtrl.h"
#include "viewengine/soft/SoftDrawEngine.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <thread>

namespace {

std::atomic<bool> g_started{false};
std::atomic<int> g_result{-1}; // Draw3D's answer: 0 complete, 1 aborted

UINT DrawBody(LPVOID param) {
    auto* ctrl = static_cast<CDrawThreadCtrl*>(param);
    g_started = true;
    const int result = ctrl->GetEngine()->Draw3D(ctrl);
    g_result = result;
    ctrl->Done(result == 0 ? TRUE : FALSE);
    return 0;
}

void NoCompletion(BOOL, const tagGLVIEW_DRAW_REQUEST*) {}

struct SoftScene {
    CDC reference;
    CGLViewDevice device;
    CDrawThreadCtrl ctrl;
    tagGLVIEW_DRAW_REQUEST request{};

    explicit SoftScene(int side) {
        ui::EnsureQtApplication(); // aborted drawings post their completion to it
        GLViewRegisterSoftEngine();
        device.Initialize(nullptr, &reference);
        AddPlaneScan(device.GetVertexBufferCtrl(), side);
        PrepareSoftFrame(device, &reference, request);
    }

    CGLViewSoftDrawEngine* Engine() {
        return static_cast<CGLViewSoftDrawEngine*>(device.GetEngine());
    }
    void Start(int mode, BOOL quick, BOOL threaded) {
        device.GetScreenCtrl()->GetScreen(0)->SetRenderMode(mode);
        request.quick = quick;
        request.threaded = threaded;
        ctrl.SetRequest(&request);
        Engine()->ResizeBuffers(&reference);
        ctrl.SetEngine(Engine());
        ctrl.Start(DrawBody, NoCompletion);
    }
};

SoftScene& Scene(int side) {
    static std::unique_ptr<SoftScene> scenes[2];
    std::unique_ptr<SoftScene>& scene = scenes[side >= 1000 ? 1 : 0];
    if (!scene) {
        scene = std::make_unique<SoftScene>(side);
    }
    return *scene;
}

// Arguments: side of the plane, render mode, quick flag.
void BM_SoftFrame(benchmark::State& state) {
    SoftScene& s = Scene(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        s.Start(static_cast<int>(state.range(1)), static_cast<BOOL>(state.range(2)), FALSE);
    }
}
BENCHMARK(BM_SoftFrame)
    ->ArgsProduct({{500, 1000}, {0, 1, 2, 3, 4}, {0}})
    ->ArgsProduct({{500, 1000}, {3}, {1}})
    ->Unit(benchmark::kMillisecond);

// The first frame after the objects changed: every vertex of the plane
// transformed and projected anew, then the frame drawn. The OpenGL engine's
// preparation of its buffers (bench_viewengine_opengl) is held against it.
// Arguments: side of the plane, render mode.
void BM_SoftFirstFrame(benchmark::State& state) {
    SoftScene& s = Scene(static_cast<int>(state.range(0)));
    IGLViewVertexBufferCtrl* buffers = s.device.GetVertexBufferCtrl();
    IGLViewVertexBuffer* plane = *buffers->Begin();
    float model[16];
    plane->GetModelMatrix(model);
    for (auto _ : state) {
        plane->SetModelMatrix(model); // to be applied again
        buffers->ApplyModelMatrices();
        s.device.GetScreenCtrl()->ProjectBuffers(buffers, TRUE);
        s.Start(static_cast<int>(state.range(1)), FALSE, FALSE);
    }
}
BENCHMARK(BM_SoftFirstFrame)
    ->ArgsProduct({{1000}, {GLVIEW_RENDER_WIREFRAME, GLVIEW_RENDER_SHADED}})
    ->Unit(benchmark::kMillisecond);

// Time from Stop to the end of the worker, while a rendered frame of 1M quads
// is running: Stop returns once the worker has ended. The argument is how long
// the frame runs before Stop (milliseconds), so that the abort meets the
// frame's preparation as well as its row loop. "finished" counts frames that
// ended before Stop came (their latency means nothing).
void BM_SoftAbortLatency(benchmark::State& state) {
    SoftScene& s = Scene(1000);
    int finished = 0;
    for (auto _ : state) {
        g_started = false;
        g_result = -1;
        s.Start(GLVIEW_RENDER_SHADED, FALSE, TRUE);
        while (!g_started) {
            std::this_thread::yield();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(state.range(0)));
        const auto stop = std::chrono::steady_clock::now();
        s.ctrl.Stop();
        const auto ended = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(ended - stop).count());
        if (g_result.load() == 0) {
            ++finished;
        }
    }
    state.counters["finished"] = finished;
}
BENCHMARK(BM_SoftAbortLatency)
    ->Arg(20)
    ->Arg(300)
    ->Arg(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

} // namespace
