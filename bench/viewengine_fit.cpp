// Speed of zoom to fit on a plane scan of 1,000,000 vertices (1000 x 1000):
// - BM_ZoomToFit: the fit alone, perspective (arg 1) and orthographic (arg 0),
//   the camera turned a little between fits as a user's view is.
// - BM_ZoomToFitAfterLine: a running scan's frame: a line of 1000 vertices
//   appended (the live-scan benchmark's surface), then the fit; orthographic
//   (arg 0) and perspective (arg 1).
// - BM_ProjectAll: one projection of every vertex (a pass over all of them),
//   for comparison: a fit that visited every vertex took three such passes.
#include "PlaneScanScene.h"

#include "platform/geometry/3DTransform.h"
#include "viewengine/buffers/IVertexBuffer.h"
#include "viewengine/buffers/VertexBufferCtrl.h"
#include "viewengine/engine/Constants.h"
#include "viewengine/screen/IScreen.h"
#include "viewengine/screen/ScreenCtrl.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int SIDE = 1000;

struct FitScene : PlaneScanView {
    float angle = 0.0f;

    FitScene() : PlaneScanView(SIDE, GLVIEW_PRIM_POINTS) {}

    void Turn(int projection) {
        C3DTransform* t = screen->GetTransform();
        t->GetCamera()->projection = projection;
        angle = angle > 40.0f ? -40.0f : angle + 0.5f;
        const float angles[3] = {30.0f, angle, 10.0f};
        t->SetAngles(angles);
        t->UpdateFromAngles();
    }
};

FitScene& Scene() {
    static FitScene scene;
    return scene;
}

void BM_ZoomToFit(benchmark::State& state) {
    FitScene& s = Scene();
    const int margins[2] = {10, 10};
    for (auto _ : state) {
        s.Turn(static_cast<int>(state.range(0)));
        s.screen->ZoomToFit(&s.buffers, margins);
    }
}
BENCHMARK(BM_ZoomToFit)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ZoomToFitAfterLine(benchmark::State& state) {
    CGLViewVertexBufferCtrl buffers;
    IGLViewVertexBuffer* scan = buffers.CreateBuffer(GLVIEW_PRIM_POINTS, 0, 0);
    buffers.Insert(scan, nullptr);
    CGLViewScreenCtrl screens;
    screens.Initialize(nullptr, GLVIEW_ENGINE_SOFT, nullptr);
    const RECT rect{0, 0, 1279, 959};
    screens.SetViewport(&rect);
    const float min[3] = {0, 0, 400}, max[3] = {10.0f * SIDE, 10.0f * SIDE, 406};
    screens.FitCamera(&rect, min, max); // the scan area, as the view frames it
    IGLViewScreen* screen = screens.GetScreen(0);
    C3DTransform* t = screen->GetTransform();
    t->GetCamera()->projection = static_cast<int>(state.range(0));
    const int margins[2] = {10, 10};
    int row = 0;
    for (auto _ : state) {
        const int first = row * SIDE;
        scan->Grow(first + SIDE, 0);
        for (int i = 0; i < SIDE; ++i) {
            const float p[3] = {10.0f * i, 10.0f * row, 400.0f + static_cast<float>((i + row) % 7)};
            scan->SetVertex(first + i, p, nullptr);
        }
        ++row;
        screen->ZoomToFit(&buffers, margins);
    }
}
BENCHMARK(BM_ZoomToFitAfterLine)->Arg(0)->Arg(1)->Iterations(SIDE)->Unit(benchmark::kMillisecond);

void BM_ProjectAll(benchmark::State& state) {
    FitScene& s = Scene();
    for (auto _ : state) {
        s.Turn(1);
        s.buffers.ProjectAll(s.screen->GetTransform(), 0, TRUE);
    }
}
BENCHMARK(BM_ProjectAll)->Unit(benchmark::kMillisecond);

} // namespace
