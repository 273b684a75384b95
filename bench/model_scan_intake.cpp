// Speed and memory of scan intake into a plane surface: a square scan fed
// line by line through AddScanData, each new row converted to world positions
// and meshed against the one before it, as while a scan runs.
//
// Reports the lines per second and the time per line (target: under
// 1 ms for a line of 1000 points), and the resident memory the surface takes
// per vertex next to the bound of twice the 64-byte vertex plus its share of
// the facets.

#include "model/objects/RectObject.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// Resident memory of the process in kilobytes ("VmRSS" of its status file).
long ResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            long kb = 0;
            status >> kb;
            return kb;
        }
        status.ignore(1 << 10, '\n');
    }
    return 0;
}

using CBenchSurface = C3DRectObject;

constexpr int PITCH = 40;
const float NO_ROTATION[3] = {0.0f, 0.0f, 0.0f};

void BM_PlaneScanIntake(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    double bytesPerVertex = 0, boundPerVertex = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto surface = std::make_unique<CBenchSurface>();
        surface->Reset();
        tagSCAN_AREA* area = surface->GetAreaParam();
        area->x1 = area->y1 = 0;
        area->x2 = area->y2 = (n - 1) * PITCH;
        area->nPitchX = area->nPitchY = PITCH;
        area->nLineMode = 3;
        std::vector<tagSCAN_POINT> line(static_cast<size_t>(n));
        const long residentBefore = ResidentKilobytes();
        state.ResumeTiming();

        int counter = 0;
        for (int r = 0; r < n; ++r) {
            for (int i = 0; i < n; ++i) {
                line[static_cast<size_t>(i)] = {i * PITCH, r * PITCH, 400 + (i * 7 + r * 3) % 50,
                                                1};
            }
            surface->AddScanData(line.data(), n * static_cast<int>(sizeof(tagSCAN_POINT)), FALSE,
                                 nullptr);
            surface->m_grid.GetLastRow()->UpdateWorldCoords(*surface, NO_ROTATION);
            surface->UpdateLastRows(FALSE, surface->m_facets, &counter);
        }

        state.PauseTiming();
        const double vertices = static_cast<double>(n) * n;
        bytesPerVertex =
            1024.0 * static_cast<double>(ResidentKilobytes() - residentBefore) / vertices;
        boundPerVertex = 2.0 * (sizeof(CVertex) + counter * sizeof(CFacet) / vertices);
        surface.reset();
        state.ResumeTiming();
    }
    const double lines = static_cast<double>(state.iterations()) * n;
    state.counters["lines_per_s"] = benchmark::Counter(lines, benchmark::Counter::kIsRate);
    state.counters["time_per_line"] =
        benchmark::Counter(lines, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["bytes_per_vertex"] = bytesPerVertex;
    state.counters["bound_bytes_per_vertex"] = boundPerVertex;
}

} // namespace

BENCHMARK(BM_PlaneScanIntake)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);
