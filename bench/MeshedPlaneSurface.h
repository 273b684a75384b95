// A meshed 1000 x 1000 plane scan for the surface clean-up benchmarks: a
// surface without a display, its points on a 40-step grid, each point's
// height given by the caller.
#pragma once

#include "model/objects/RectObject.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

class CBenchSurface : public C3DRectObject {
public:
    BOOL BuildDisplay(IGLViewVertexBufferCtrl*, BOOL, BOOL) override { return TRUE; }
};

constexpr int BENCH_GRID = 1000;
constexpr int BENCH_PITCH = 40;

// The surface meshed from BENCH_GRID lines of BENCH_GRID points, point i of
// line r at height height(i, r); a Surface other than CBenchSurface (such as
// C3DRectObject) keeps its display.
template <typename Surface = CBenchSurface, typename Height>
std::unique_ptr<Surface> MeshedPlane(Height height) {
    static const float NO_ROTATION[3] = {0.0f, 0.0f, 0.0f};
    auto surface = std::make_unique<Surface>();
    surface->Reset();
    tagSCAN_AREA* area = surface->GetAreaParam();
    area->x1 = area->y1 = 0;
    area->x2 = area->y2 = (BENCH_GRID - 1) * BENCH_PITCH;
    area->nPitchX = area->nPitchY = BENCH_PITCH;
    area->nLineMode = 3;
    area->z1 = -100000;
    std::vector<tagSCAN_POINT> line(BENCH_GRID);
    for (int r = 0; r < BENCH_GRID; ++r) {
        for (int i = 0; i < BENCH_GRID; ++i) {
            line[static_cast<size_t>(i)] =
                tagSCAN_POINT{i * BENCH_PITCH, r * BENCH_PITCH, height(i, r), 1};
        }
        surface->AddScanData(line.data(), static_cast<int>(line.size() * sizeof(tagSCAN_POINT)),
                             FALSE, nullptr);
    }
    surface->UpdateWorldCoords(NO_ROTATION);
    surface->CreatePolyMesh(FALSE, nullptr, nullptr);
    return surface;
}

// Reports the benchmark's time per grid vertex.
inline void ReportPerGridVertex(benchmark::State& state) {
    state.counters["time_per_vertex"] = benchmark::Counter(
        static_cast<double>(BENCH_GRID) * BENCH_GRID,
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
