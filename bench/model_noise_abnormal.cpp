// Speed of the two surface clean-up commands on a 1000 x 1000 plane scan:
// median noise removal over every facet corner, and the deletion of facets
// that face away from the sensor or span too far (with its boundary pass).
//
// Reports the time per grid vertex (target: under 100 ns on one core each).

#include "model/AbnormalFaces.h"
#include "model/RectObject.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// A plane surface without a display.
class CBenchSurface : public C3DRectObject {
public:
    BOOL BuildDisplay(IGLViewVertexBufferCtrl*, BOOL, BOOL) override { return TRUE; }
};

constexpr int GRID = 1000;
constexpr int PITCH = 40;
const float NO_ROTATION[3] = {0.0f, 0.0f, 0.0f};

// Gentle waves with a spike every 97th point: noise to remove, and facets
// steep enough for the angle test to delete.
int32_t Height(int i, int r) {
    const int32_t wave = (i * 7 + r * 13) % 50;
    return (i * 31 + r * 17) % 97 == 0 ? wave + 4000 : wave;
}

std::unique_ptr<CBenchSurface> MeshedPlane() {
    auto surface = std::make_unique<CBenchSurface>();
    surface->Reset();
    tagSCAN_AREA* area = surface->GetAreaParam();
    area->x1 = area->y1 = 0;
    area->x2 = area->y2 = (GRID - 1) * PITCH;
    area->nPitchX = area->nPitchY = PITCH;
    area->nLineMode = 3;
    area->z1 = -100000;
    std::vector<tagSCAN_POINT> line(GRID);
    for (int r = 0; r < GRID; ++r) {
        for (int i = 0; i < GRID; ++i) {
            line[static_cast<size_t>(i)] = tagSCAN_POINT{i * PITCH, r * PITCH, Height(i, r), 1};
        }
        surface->AddScanData(line.data(), static_cast<int>(line.size() * sizeof(tagSCAN_POINT)),
                             FALSE, nullptr);
    }
    surface->UpdateWorldCoords(NO_ROTATION);
    surface->CreatePolyMesh(FALSE, nullptr, nullptr);
    return surface;
}

void ReportPerVertex(benchmark::State& state) {
    state.counters["time_per_vertex"] = benchmark::Counter(
        static_cast<double>(GRID) * GRID,
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_RemoveNoiseMedian(benchmark::State& state) {
    auto surface = MeshedPlane();
    for (auto _ : state) {
        int pos = 0;
        benchmark::DoNotOptimize(surface->m_facets.RemoveNoiseMedian(FALSE, nullptr, &pos));
    }
    ReportPerVertex(state);
}

void BM_DeleteAbnormalFaces(benchmark::State& state) {
    const tagDEL_ABNORMAL_OPT options{1, 45, 1, 3, 0};
    for (auto _ : state) {
        state.PauseTiming();
        auto surface = MeshedPlane();
        state.ResumeTiming();
        benchmark::DoNotOptimize(surface->DeleteAbnormalFaces(&options, nullptr));
        state.PauseTiming();
        surface.reset();
        state.ResumeTiming();
    }
    ReportPerVertex(state);
}

} // namespace

BENCHMARK(BM_RemoveNoiseMedian)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DeleteAbnormalFaces)->Unit(benchmark::kMillisecond)->Iterations(3);
