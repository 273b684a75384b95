// How the surface clean-up commands grow with the shape of the mesh:
// - BM_RemoveNoiseLongRows: median noise removal over a plane of 8 rows of n
//   points; the time per point should stay the same for any row length.
// - BM_DeleteAbnormalFacesOnOneEdge: n triangles on one edge (two vertices
//   that every triangle holds, and a third of its own), each a band on the
//   boundary that the deletion's boundary pass removes; the time should grow
//   about linearly with n (32,768 triangles at most about 5 times the time
//   of 8,192).
#include "bench/MeshedPlaneSurface.h"
#include "model/edit/AbnormalFaces.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int LONG_ROWS = 8;

// A surface of the rows given as lines of points: point i of row r at raw x
// i * BENCH_PITCH, y r * BENCH_PITCH and height height(i, r).
template <typename Height>
std::unique_ptr<CBenchSurface> SurfaceOfRows(const std::vector<int>& rows, Height height) {
    static const float NO_ROTATION[3] = {0.0f, 0.0f, 0.0f};
    auto surface = std::make_unique<CBenchSurface>();
    surface->Reset();
    tagSCAN_AREA* area = surface->GetAreaParam();
    area->nPitchX = area->nPitchY = BENCH_PITCH;
    area->nLineMode = 3;
    area->z1 = -100000;
    std::vector<tagSCAN_POINT> line;
    for (size_t r = 0; r < rows.size(); ++r) {
        line.clear();
        for (int i = 0; i < rows[r]; ++i) {
            const int row = static_cast<int>(r);
            line.push_back({i * BENCH_PITCH, row * BENCH_PITCH, height(i, row), 1});
        }
        surface->AddScanData(line.data(), static_cast<int>(line.size() * sizeof(tagSCAN_POINT)),
                             FALSE, nullptr);
    }
    surface->UpdateWorldCoords(NO_ROTATION);
    return surface;
}

void BM_RemoveNoiseLongRows(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    auto surface = SurfaceOfRows(std::vector<int>(LONG_ROWS, n),
                                 [](int i, int r) { return (i * 7 + r * 13) % 50; });
    surface->CreatePolyMesh(FALSE, nullptr, nullptr);
    for (auto _ : state) {
        int pos = 0;
        benchmark::DoNotOptimize(surface->m_facets.RemoveNoiseMedian(FALSE, nullptr, &pos));
    }
    state.counters["time_per_point"] = benchmark::Counter(
        static_cast<double>(n) * LONG_ROWS,
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RemoveNoiseLongRows)
    ->ArgName("points")
    ->Arg(16384)
    ->Arg(32768)
    ->Arg(65536)
    ->Arg(131072)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// n triangles on the edge between the two points of the first row, each
// with its own point of the second row as third corner.
std::unique_ptr<CBenchSurface> TrianglesOnOneEdge(int n) {
    auto surface = SurfaceOfRows({2, n}, [](int i, int r) { return (i % 5) + r; });
    CVertexArray& edge = *surface->m_grid[0];
    CVertexArray& tips = *surface->m_grid[1];
    surface->m_facets.SetSize(n);
    for (int i = 0; i < n; ++i) {
        CFacet& facet = surface->m_facets[i];
        facet.m_nNumber = i;
        facet.m_nCount = 3;
        facet.m_pVertex[0] = &edge.ElementAt(0);
        facet.m_pVertex[1] = &edge.ElementAt(1);
        facet.m_pVertex[2] = &tips.ElementAt(i);
        facet.LinkToCorners(static_cast<DWORD>(i));
    }
    return surface;
}

void BM_DeleteAbnormalFacesOnOneEdge(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    // Only the edge test, which no facet fails: every facet is a band.
    const tagDEL_ABNORMAL_OPT options{0, 0, 1, 1 << 20, 0};
    for (auto _ : state) {
        state.PauseTiming();
        auto surface = TrianglesOnOneEdge(n);
        state.ResumeTiming();
        surface->DeleteAbnormalFaces(&options, nullptr);
        state.PauseTiming();
        if (surface->m_facets.GetSize() != 0)
            state.SkipWithError("the bands stayed");
        surface.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DeleteAbnormalFacesOnOneEdge)
    ->ArgName("facets")
    ->Arg(2048)
    ->Arg(8192)
    ->Arg(32768)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

} // namespace
