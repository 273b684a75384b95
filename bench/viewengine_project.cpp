// Speed of one projection pass over a plane scan of 1,000,000 vertices
// (1000 x 1000 points, one buffer), as a paint after a fit runs it:
// - BM_ProjectNDC: every vertex's NDC, the camera turned a little before
//   each pass (untimed) as a fit changes it.
// - BM_ProjectPixels: every vertex's pixel from its NDC, the viewport moved
//   by one pixel before each pass, so every pixel changes.
// Both run in ranges on the shared worker pool; `threads` is the number of
// threads taking part (pin the process with taskset to compare one core
// with two).
#include "PlaneScanScene.h"

#include "platform/core/threads/ParallelRanges.h"
#include "platform/geometry/3DTransform.h"
#include "viewengine/buffers/VertexBuffer.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int SIDE = 1000;

struct ProjectScene : PlaneScanView {
    CGLViewVertexBuffer* buffer = nullptr;
    float angle = 0.0f;

    ProjectScene() : PlaneScanView(SIDE, GLVIEW_PRIM_POINTS) {
        buffer = dynamic_cast<CGLViewVertexBuffer*>(plane);
    }

    C3DTransform* Transform() { return screen->GetTransform(); }
    void Turn() {
        angle = angle > 40.0f ? -40.0f : angle + 0.5f;
        const float angles[3] = {30.0f, angle, 10.0f};
        Transform()->SetAngles(angles);
        Transform()->UpdateFromAngles();
    }
};

ProjectScene& Scene() {
    static ProjectScene scene;
    return scene;
}

void CountThreads(benchmark::State& state) {
    state.counters["threads"] = CParallelRanges::Shared().GetWorkerCount() + 1;
}

void BM_ProjectNDC(benchmark::State& state) {
    ProjectScene& s = Scene();
    for (auto _ : state) {
        state.PauseTiming();
        s.Turn();
        state.ResumeTiming();
        s.buffer->ProjectToNDC(s.Transform(), 0, TRUE);
    }
    CountThreads(state);
}
BENCHMARK(BM_ProjectNDC)->Unit(benchmark::kMillisecond);

void BM_ProjectPixels(benchmark::State& state) {
    ProjectScene& s = Scene();
    s.buffer->ProjectToNDC(s.Transform(), 0, TRUE);
    int shift = 1;
    for (auto _ : state) {
        RECT& viewport = s.Transform()->GetCamera()->viewport;
        viewport.left += shift;
        viewport.right += shift;
        shift = -shift;
        s.buffer->ProjectToPixels(s.Transform(), 0, TRUE);
    }
    CountThreads(state);
}
BENCHMARK(BM_ProjectPixels)->Unit(benchmark::kMillisecond);

} // namespace
