// Speed of the view engine on a plane scan of 1,000,000 vertices (1000 x 1000,
// 998,001 quads): applying the model matrix and projecting into the screen, and
// the picking queries of the mouse tools. Targets: transform and project under
// 50 ms; each picking query under 20 ms (the first edge query after a
// projection included).
#include "PlaneScanScene.h"

#include "platform/geometry/3DTransform.h"
#include "platform/geometry/Matrix4.h"
#include "viewengine/buffers/IVertexBuffer.h"
#include "viewengine/buffers/VertexBufferCtrl.h"
#include "viewengine/engine/Constants.h"
#include "viewengine/screen/IScreen.h"
#include "viewengine/screen/ScreenCtrl.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

constexpr int SIDE = 1000;

struct PlaneScene : PlaneScanView {
    PlaneScene() : PlaneScanView(SIDE, GLVIEW_PRIM_POLYGONS) {}
};

PlaneScene& Scene() {
    static PlaneScene scene;
    return scene;
}

void BM_ApplyModelMatricesAndProject(benchmark::State& state) {
    PlaneScene& s = Scene();
    float m[16];
    MakeIdentity(m);
    for (auto _ : state) {
        m[12] += 0.001f;
        s.plane->SetModelMatrix(m);
        s.screen->GetTransform()->SetProjectionChanged(TRUE);
        const BOOL changed = s.buffers.ApplyModelMatrices();
        s.screens.ProjectBuffers(&s.buffers, changed);
    }
}
BENCHMARK(BM_ApplyModelMatricesAndProject)->Unit(benchmark::kMillisecond);

void BM_NearestVertex(benchmark::State& state) {
    PlaneScene& s = Scene();
    const POINT pt{640, 480};
    for (auto _ : state) {
        int distance = 0;
        benchmark::DoNotOptimize(s.buffers.NearestVertex(s.screen, &pt, &distance, nullptr, FALSE));
    }
}
BENCHMARK(BM_NearestVertex)->Unit(benchmark::kMillisecond);

void QueryNearestEdge(PlaneScene& s) {
    const POINT pt{641, 479};
    CGLViewVertex* a = nullptr;
    CGLViewVertex* b = nullptr;
    int distance = 0;
    benchmark::DoNotOptimize(
        s.buffers.NearestEdge(s.screen, &pt, &a, &b, &distance, nullptr, FALSE));
}

void BM_NearestEdge(benchmark::State& state) {
    PlaneScene& s = Scene();
    for (auto _ : state) {
        QueryNearestEdge(s);
    }
}
BENCHMARK(BM_NearestEdge)->Unit(benchmark::kMillisecond);

// The first edge query after the vertices were projected again, which builds
// the polygons' pixel boxes the later queries reuse.
void BM_NearestEdgeAfterProjection(benchmark::State& state) {
    PlaneScene& s = Scene();
    for (auto _ : state) {
        state.PauseTiming();
        s.screens.ProjectBuffers(&s.buffers, TRUE);
        state.ResumeTiming();
        QueryNearestEdge(s);
    }
}
BENCHMARK(BM_NearestEdgeAfterProjection)->Unit(benchmark::kMillisecond);

// A 100-point lasso: a circle of radius 200 pixels about the middle of the screen.
void BM_Lasso100(benchmark::State& state) {
    PlaneScene& s = Scene();
    std::vector<POINT> lasso;
    for (int i = 0; i < 100; ++i) {
        const double a = i * 2 * M_PI / 100;
        lasso.push_back(POINT{640 + static_cast<LONG>(200 * std::cos(a)),
                              480 + static_cast<LONG>(200 * std::sin(a))});
    }
    for (auto _ : state) {
        s.buffers.SelectInPolygon(s.screen, lasso.data(), 100, TRUE, FALSE, FALSE);
    }
}
BENCHMARK(BM_Lasso100)->Unit(benchmark::kMillisecond);

} // namespace
